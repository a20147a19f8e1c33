/*
 * Adds a listener to the button beside it that picks a sound by type and does nothing when no
 * audio manager exists.
 */
#include "audio/ButtonSFX.h"

#include "audio/AudioManager.h"
#include "engine/ui/UI.h"

namespace Quorvane {

void ButtonSFX::Start()
{
    _button = GetComponent<engine::Button>();
    engine::Button* button = _button.Get();
    if (!button) return;
    // The type is copied here, so SetType has no effect on the sound once Start has run.
    const ButtonSFXType type = _sfxType;
    button->AddListener([type] {
        auto* audio = Audio::AudioManager::Instance.Get();
        if (!audio) return;
        switch (type) {
        case ButtonSFXType::DeckView: audio->PlaySoundEffect(Audio::SoundEffects::ShuffleDeck); break;
        case ButtonSFXType::DraftCard: audio->PlaySoundEffect(Audio::SoundEffects::PlayCard); break;
        default: audio->PlaySoundEffect(Audio::SoundEffects::ButtonPress); break;
        }
    });
}

} // namespace Quorvane
