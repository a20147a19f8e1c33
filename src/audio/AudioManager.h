// Music and one-shot sound effects for the whole application (it lives on the App object).
//
// The music source plays one looping track at a time; a change of track fades it out, swaps the
// clip and fades the new one in. The fades move a share (0..1) of the player's music level rather
// than the volume itself, so whatever the sliders do meanwhile, and however changes overlap, the
// music always ends at the live Master × Music setting. A new change takes over from a running one
// at the level it had reached.
#pragma once
#include <cstddef>
#include <deque>

#include "audio/MusicClips.h"
#include "audio/SoundEffects.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Routine.h"
#include "progression/VolumeMixerSettings.h"

namespace Quorvane::Audio {

class AudioManager : public engine::Component, public engine::SingleInstance<AudioManager> {
public:
    // Without its sources the manager still keeps its records and stays silent (the rules' tests).
    struct Links {
        engine::Ref<engine::AudioSource> MusicSource;
        engine::Ref<engine::AudioSource> EffectSource;
        engine::AudioClipPtr MenuMusic;
        engine::AudioClipPtr BattleMusic;
        engine::AudioClipPtr BossMusic;
    };
    void Wire(Links links) { _links = std::move(links); }


    // A second manager that wakes while a live one is registered removes its own object.
    void Awake() override;
    // Puts the stored volume levels on the sources and starts the menu track.
    void Start() override;

    void PlaySoundEffect(SoundEffects soundClips);
    // Changes the music track: a 4 s change while music plays, else the track starts at once.
    void SetMusic(MusicClips musicClips);
    // The end of a fight: the music goes back to the menu track, with the victory or defeat sting.
    void FadeMusicOut(bool isVictory);
    // The volume sliders: each stores its level in the settings at once and turns the sources.
    void ChangeMasterVolume(float value);
    void ChangeMusicVolume(float value);
    void ChangeSoundEffectsVolume(float value);

    // The track on the music source, or the one a running change is going to.
    MusicClips CurrentMusic() const { return _currentMusic; }
    // The sting of the last fight's end: 1 victory, 0 defeat, -1 none yet.
    int LastEndSting() const { return _lastEndSting; }
    // What the sources play at now (0..1).
    float MusicVolume() const;
    float EffectsVolume() const;
    bool IsChangingMusic() const { return _changing; }
    // The effects asked for, oldest first; only the last RecentLimit are kept. `HeardSoundEffects`
    // keeps only those that had a clip to play.
    const std::deque<SoundEffects>& RecentSoundEffects() const { return _recent; }
    const std::deque<SoundEffects>& HeardSoundEffects() const { return _heard; }
    static constexpr std::size_t RecentLimit = 64;

    // Seconds of the music change (the ordinary one, and the end-screen one with its sting).
    static constexpr float MusicChangeSeconds = 4.f;
    static constexpr float EndScreenChangeSeconds = 1.5f;
    static constexpr float EndScreenFadeOutSeconds = 0.45f;
    static constexpr float StingSilenceSeconds = 1.5f; // real time: it goes on under a paused game

private:
    Links _links;
    engine::AudioClipPtr SwitchMusic(MusicClips musicClips) const;
    engine::Routine MusicFade(MusicClips musicClip, float transitionDuration, bool EndScreen, bool isVictory);
    // Moves the fade share to `targetVolume` over `duration` seconds of game time; ends early when
    // a newer change has taken over (`change` is the number of the change it belongs to).
    engine::Routine Fade(float duration, float targetVolume, long change);
    void ApplyVolumes();
    void StoreLevels();


    Core::VolumeMixerSettings _levels = Core::VolumeMixerSettings::Default();
    float _fadeShare = 1.f; // the share of the music level the fades have reached
    long _change = 0;       // the number of the latest music change; older ones stop
    bool _changing = false;
    MusicClips _currentMusic = MusicClips::Menu;
    int _lastEndSting = -1;
    std::deque<SoundEffects> _recent, _heard;
};

} // namespace Quorvane::Audio
