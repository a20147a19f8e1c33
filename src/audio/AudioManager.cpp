#include "audio/AudioManager.h"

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
