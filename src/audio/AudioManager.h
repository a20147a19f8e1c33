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
    // The end of a fight: the music goes back to the menu track, with the victory or defeat sting.
    void FadeMusicOut(bool isVictory);
    // The sting of the last fight's end: 1 victory, 0 defeat, -1 none yet.
    int LastEndSting() const { return _lastEndSting; }
    // The volume sliders: each stores its level in the settings at once (the sources will play the
    // music at Master × Music and the effects at Master × SoundEffects).
    void ChangeMasterVolume(float value);
    void ChangeMusicVolume(float value);
    void ChangeSoundEffectsVolume(float value);

    // The effects asked for, oldest first; only the last RecentLimit are kept.
    const std::deque<SoundEffects>& RecentSoundEffects() const { return _recent; }
    static constexpr std::size_t RecentLimit = 64;

private:
    std::deque<SoundEffects> _recent;
    MusicClips _currentMusic = MusicClips::Menu;
    int _lastEndSting = -1;
};

} // namespace Quorvane::Audio
