// The table from effect name to clip, for the whole application (it lives on the App object).
#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

#include "audio/SoundAudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

namespace Quorvane::Audio {

class SoundEffectManager : public engine::Component, public engine::SingleInstance<SoundEffectManager> {

public:

    // Builds the table from the entries, then registers (or, as a second manager, removes itself).
    void Awake() override;

    // The clip entered for the effect, or none.
    engine::AudioClipPtr GetSoundEffect(SoundEffects effect) const;
    // True when there is no clip for it (not entered, or the entered clip is missing).
    bool IsSoundEffectNull(SoundEffects soundEffect) const;

    // The entries as the asset holds them; written before the manager wakes (the App template does).
    void SetAudioClips(std::vector<SoundAudioClip> entries) { _audioClips = std::move(entries); }

private:
    std::vector<SoundAudioClip> _audioClips; // the table as entered, in order
    std::unordered_map<SoundEffects, engine::AudioClipPtr> _soundEffects;
};

} // namespace Quorvane::Audio
