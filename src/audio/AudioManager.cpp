/*
 * Plays music on one source and effects on another, and sets their volumes from the stored levels.
 * A change of track runs as the MusicFade coroutine: Fade lowers the fade share to 0, the clip is
 * swapped, and Fade raises it to 1, with ApplyVolumes putting each step on the sources.
 * Overlapping changes are settled by number: each takes the next value of _change, and an older
 * one leaves when it sees that the value has moved on. Wire has to come before Start, which
 * already uses the sources.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "audio/SoundEffectManager.h"
#include "core/DumpState.h"
#include "core/SettingsManager.h"
#include "engine/core/Time.h"

namespace Quorvane::Audio {

namespace {
template <class T> void Remember(std::deque<T>& list, T value)
{
    list.push_back(value);
    if (list.size() > AudioManager::RecentLimit) list.pop_front();
}

MusicClips Known(MusicClips clip)
{
    // Any other value becomes Menu, so the reported track matches the clip SwitchMusic picks.
    return clip == MusicClips::Battle || clip == MusicClips::BossBattle ? clip : MusicClips::Menu;
}

// What plays, for --dump-state: the live volumes and the latest effects heard, newest last.
nlohmann::json AudioSection()
{
    auto* audio = AudioManager::Instance.Get();
    if (!audio) return nullptr;
    nlohmann::json effects = nlohmann::json::array();
    const auto& heard = audio->HeardSoundEffects();
    const std::size_t shown = 16;
    // Avoids unsigned wrap-around: 20 effects start at index 4, while 10 start at 0.
    for (std::size_t i = heard.size() > shown ? heard.size() - shown : 0; i < heard.size(); ++i)
        effects.push_back(SoundEffectName(heard[i]));
    return {{"music", MusicClipName(audio->CurrentMusic())},
            {"musicVolume", audio->MusicVolume()},
            {"effectsVolume", audio->EffectsVolume()},
            {"recentEffects", effects}};
}
} // namespace

void AudioManager::Awake()
{
    if (!ClaimInstance()) return;
    Core::DumpState::AddSection("audio", AudioSection);
}

void AudioManager::Start()
{
    // Without a settings manager the default levels stay in force.
    if (auto* settings = Core::SettingsManager::Instance.Get()) _levels = settings->VolumeSettings();
    ApplyVolumes();
    // The music source starts with the menu track, as the game opens on the menu.
    auto* music = _links.MusicSource.Get();
    // Music that is already playing is left alone instead of being faded to the menu track.
    if (music && !music->isPlaying()) SetMusic(MusicClips::Menu);
}

float AudioManager::MusicVolume() const
{
    auto* music = _links.MusicSource.Get();
    return music ? music->volume() : 0.f;
}

float AudioManager::EffectsVolume() const
{
    auto* effects = _links.EffectSource.Get();
    return effects ? effects->volume() : 0.f;
}

void AudioManager::ApplyVolumes()
{
    // A scaled music level of 0.8 halfway through a fade gives 0.4. Effects take no fade share, so
    // the end sting is heard while the music is silent.
    if (auto* music = _links.MusicSource.Get()) music->SetVolume(_levels.ScaledMusic() * _fadeShare);
    if (auto* effects = _links.EffectSource.Get()) effects->SetVolume(_levels.ScaledSoundEffects());
}

void AudioManager::StoreLevels()
{
    if (auto* settings = Core::SettingsManager::Instance.Get()) settings->VolumeSettings(_levels);
    ApplyVolumes();
}

void AudioManager::ChangeMasterVolume(float value)
{
    _levels.Master = value;
    StoreLevels();
}

void AudioManager::ChangeMusicVolume(float value)
{
    _levels.Music = value;
    StoreLevels();
}

void AudioManager::ChangeSoundEffectsVolume(float value)
{
    _levels.SoundEffects = value;
    StoreLevels();
}

void AudioManager::PlaySoundEffect(SoundEffects soundClips)
{
    // Every hit, heal and status of a fight comes through here: a lookup and a one-shot, no more.
    Remember(_recent, soundClips);
    auto* table = SoundEffectManager::Instance.Get();
    auto* source = _links.EffectSource.Get();
    if (!table || !source) return;
    engine::AudioClipPtr clip = table->GetSoundEffect(soundClips);
    if (!clip) return; // an effect without a clip is skipped
    source->PlayOneShot(clip);
    Remember(_heard, soundClips);
}

engine::AudioClipPtr AudioManager::SwitchMusic(MusicClips musicClips) const
{
    switch (Known(musicClips)) {
    case MusicClips::Battle: return _links.BattleMusic;
    case MusicClips::BossBattle: return _links.BossMusic;
    default: return _links.MenuMusic;
    }
}

void AudioManager::SetMusic(MusicClips musicClips)
{
    auto* music = _links.MusicSource.Get();
    if (music && music->isPlaying()) {
        StartRoutine(MusicFade(musicClips, MusicChangeSeconds, false, false));
        return;
    }
    ++_change; // whatever change was running is over
    _changing = false;
    _currentMusic = Known(musicClips);
    // No fade will run to raise the share, so one interrupted at 0.3 would otherwise leave the new
    // track at that level.
    _fadeShare = 1.f;
    if (!music) return;
    music->clip = SwitchMusic(musicClips);
    ApplyVolumes();
    music->Play();
}

void AudioManager::FadeMusicOut(bool isVictory)
{
    _lastEndSting = isVictory ? 1 : 0;
    StartRoutine(MusicFade(MusicClips::Menu, EndScreenChangeSeconds, true, isVictory));
}

engine::Routine AudioManager::MusicFade(MusicClips musicClip, float transitionDuration, bool EndScreen,
                                        bool isVictory)
{
    const long change = ++_change;
    _changing = true;
    _currentMusic = Known(musicClip);
    // An ordinary 4 s change spends 2 s on each half; the end screen takes 0.45 s out, 1.5 s of
    // silence and 1.5 s in.
    const float outSeconds = EndScreen ? EndScreenFadeOutSeconds : transitionDuration * 0.5f;
    co_await Fade(outSeconds, 0.f, change);
    // Checked again after each wait, so a change that was overtaken meanwhile does not swap the
    // clip or play its sting.
    if (change != _change) co_return;
    float inSeconds = outSeconds;
    if (EndScreen) {
        PlaySoundEffect(isVictory ? SoundEffects::Victory : SoundEffects::Defeat);
        co_await engine::WaitForSecondsRealtime(StingSilenceSeconds);
        if (change != _change) co_return;
        inSeconds = transitionDuration;
    }
    if (auto* music = _links.MusicSource.Get()) {
        music->clip = SwitchMusic(musicClip);
        music->Play();
    }
    co_await Fade(inSeconds, 1.f, change);
    // An overtaken change must not clear the flag while the newer one is still running.
    if (change == _change) _changing = false;
}

engine::Routine AudioManager::Fade(float duration, float targetVolume, long change)
{
    // Starts from the share reached so far, so taking over causes no jump: from 0.6 to 0 over 2 s,
    // it stands at 0.45 after half a second.
    const float start = _fadeShare;
    float elapsed = 0.f;
    while (elapsed < duration) {
        if (change != _change) co_return;
        elapsed += engine::Time::DeltaTime();
        _fadeShare = start + (targetVolume - start) * std::clamp(elapsed / duration, 0.f, 1.f);
        ApplyVolumes();
        co_await engine::NextFrame{};
    }
    // A newer change may have begun during the last frame's wait; landing on the old target would
    // overwrite its share.
    if (change != _change) co_return;
    _fadeShare = targetVolume; // a zero-length fade lands at once
    ApplyVolumes();
}

} // namespace Quorvane::Audio
