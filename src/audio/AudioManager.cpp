#include "audio/AudioManager.h"

#include "core/SettingsManager.h"

namespace Quorvane::Audio {

void AudioManager::Awake()
{
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void AudioManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void AudioManager::PlaySoundEffect(SoundEffects soundClips)
{
    // Until the clips are loaded the request is only remembered; it must stay cheap because every
    // hit, heal and status of a fight comes through here.
    _recent.push_back(soundClips);
    if (_recent.size() > RecentLimit) _recent.pop_front();
}

} // namespace Quorvane::Audio

namespace Quorvane::Audio {

void AudioManager::SetMusic(MusicClips clip)
{
    if (clip != MusicClips::Battle && clip != MusicClips::BossBattle) clip = MusicClips::Menu;
    _currentMusic = clip;
}

} // namespace Quorvane::Audio

namespace Quorvane::Audio {

void AudioManager::FadeMusicOut(bool isVictory)
{
    // The fade and the sting become audible with the mixer; the track choice is already final.
    _lastEndSting = isVictory ? 1 : 0;
    _currentMusic = MusicClips::Menu;
}

} // namespace Quorvane::Audio

namespace Quorvane::Audio {

namespace {
template <class F> void ChangeLevels(F change)
{
    auto* settings = Core::SettingsManager::Instance.Get();
    if (!settings) return;
    Core::VolumeMixerSettings levels = settings->VolumeSettings();
    change(levels);
    settings->VolumeSettings(levels);
}
} // namespace

void AudioManager::ChangeMasterVolume(float value)
{
    ChangeLevels([value](Core::VolumeMixerSettings& levels) { levels.Master = value; });
}

void AudioManager::ChangeMusicVolume(float value)
{
    ChangeLevels([value](Core::VolumeMixerSettings& levels) { levels.Music = value; });
}

void AudioManager::ChangeSoundEffectsVolume(float value)
{
    ChangeLevels([value](Core::VolumeMixerSettings& levels) { levels.SoundEffects = value; });
}

} // namespace Quorvane::Audio
