// Music and one-shot sound effects for the whole application (it lives on the App object).
//
// For now only the effect requests exist: the fight asks for its sounds by name and the manager
// keeps the most recent requests in order. Nothing is audible yet — the mixer, the clip table and
// the music tracks arrive with the audio work, and PlaySoundEffect will then play the clip.
#pragma once
#include <cstddef>
#include <deque>

#include "audio/MusicClips.h"
#include "audio/SoundEffects.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Audio {

class AudioManager : public engine::Component {
public:
    static inline engine::Ref<AudioManager> Instance;

    // A second manager that wakes while a live one is registered removes its own object.
    void Awake() override;
    void OnDestroy() override;

    void PlaySoundEffect(SoundEffects soundClips);
    // Changes the music track (the same track keeps playing).
    void SetMusic(MusicClips clip);
    MusicClips CurrentMusic() const { return _currentMusic; }

    // The effects asked for, oldest first; only the last RecentLimit are kept.
    const std::deque<SoundEffects>& RecentSoundEffects() const { return _recent; }
    static constexpr std::size_t RecentLimit = 64;

private:
    std::deque<SoundEffects> _recent;
    MusicClips _currentMusic = MusicClips::Menu;
};

} // namespace Quorvane::Audio
