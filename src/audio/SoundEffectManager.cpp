#include "audio/SoundEffectManager.h"

#include <string>

#include "engine/core/Log.h"

namespace Quorvane::Audio {

void SoundEffectManager::Awake()
{
    _soundEffects.clear();
    for (const SoundAudioClip& entry : _audioClips) {
        // A repeated effect must not cost the whole table (and with it every sound of the game):
        // the first entry stands and the repeat is reported.
        if (!_soundEffects.emplace(entry.SoundEffect, entry.SoundClip).second)
            engine::Log::Error(std::string("The sound-effect table names ") + SoundEffectName(entry.SoundEffect) +
                               " twice; the first entry is kept.");
    }
    if (!ClaimInstance()) return;
}

engine::AudioClipPtr SoundEffectManager::GetSoundEffect(SoundEffects effect) const
{
    auto it = _soundEffects.find(effect);
    return it == _soundEffects.end() ? nullptr : it->second;
}

bool SoundEffectManager::IsSoundEffectNull(SoundEffects soundEffect) const
{
    return GetSoundEffect(soundEffect) == nullptr;
}

} // namespace Quorvane::Audio
