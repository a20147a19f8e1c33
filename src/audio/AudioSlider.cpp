/*
 * Start links one slider to one volume: the source picks both the setter called on later changes
 * and the stored level shown at first.
 */
#include "audio/AudioSlider.h"

#include "audio/AudioManager.h"
#include "core/SettingsManager.h"
#include "engine/ui/Slider.h"

namespace Quorvane::Audio {

void AudioSlider::Start()
{
    engine::Slider* slider = _links.Slider.Get();
    const AudioSources source = _links.Source;
    // Source is captured by value, so the listener never reads the component's fields; the audio
    // manager is looked up again on each change.
    slider->onValueChanged.AddListener([source](float value) {
        AudioManager* audio = AudioManager::Instance.Get();
        if (!audio) return;
        switch (source) {
        case AudioSources::SoundEffects: audio->ChangeSoundEffectsVolume(value); break;
        case AudioSources::Music: audio->ChangeMusicVolume(value); break;
        default: audio->ChangeMasterVolume(value); break;
        }
    });
    const auto* settings = Core::SettingsManager::Instance.Get();
    // Without settings the slider keeps its value, yet the listener stays attached.
    if (!settings) return;
    const Core::VolumeMixerSettings levels = settings->VolumeSettings();
    switch (source) {
    case AudioSources::SoundEffects: slider->SetValue(levels.SoundEffects); break;
    case AudioSources::Music: slider->SetValue(levels.Music); break;
    default: slider->SetValue(levels.Master); break;
    }
}

} // namespace Quorvane::Audio
