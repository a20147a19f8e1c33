#include "summon/SummonAnimator.h"

#include "audio/AudioManager.h"
#include "combat/characters/Player.h"
#include "core/GamePace.h"
#include "combat_ui/CameraEffects.h"
#include "engine/render/Camera.h"
#include "hand/CardDisplayUtil.h"
#include "hand/DisplayDeckManager.h"
#include "hand/HandManager.h"
#include "summon/MinigameManager.h"

namespace Quorvane::Combat {

using Audio::SoundEffects;

namespace {
void PlaySound(SoundEffects sound)
{
    if (auto* audio = Audio::AudioManager::Instance.Get()) audio->PlaySoundEffect(sound);
}

CameraEffects* MainCameraEffects()
{
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->GetComponent<CameraEffects>() : nullptr;
}
} // namespace

int SummonAnimator::LeaveHash()
{
    static const int hash = engine::Animator::StringToHash("Leave");
    return hash;
}

int SummonAnimator::EnterHash()
{
    static const int hash = engine::Animator::StringToHash("Enter");
    return hash;
}

void SummonAnimator::AttackSummon(int minigameScore) { StartRoutine(SummonDemon(EffectType::Summon_Attack, minigameScore)); }
void SummonAnimator::DefendSummon(int minigameScore) { StartRoutine(SummonDemon(EffectType::Summon_Defense, minigameScore)); }
void SummonAnimator::StatusSummon(int minigameScore) { StartRoutine(SummonDemon(EffectType::Summon_Status, minigameScore)); }

void SummonAnimator::LockHand(bool locked)
{
    if (auto* hand = _links.Hand.Get()) hand->SetAnimationInProgress(locked, this);
}

void SummonAnimator::ShowDeckButton(bool shown)
{
    if (auto* viewer = DisplayDeckManager::Instance.Get()) viewer->DisplayButtonActive(shown);
}

engine::SpritePtr SummonAnimator::PoseIcon(EffectType type) const
{
    auto* util = Deck::CardDisplayUtil::Instance.Get();
    return util ? util->PoseFromEffectType(type) : nullptr;
}

void SummonAnimator::ShowPose(const engine::SpritePtr& pose)
{
    _links.Renderer->sprite = pose;
}

engine::Routine SummonAnimator::SummonDemon(EffectType demonType, int minigameScore)
{
    if (_links.Animator->GetCurrentStateInfo(0).normalizedTime > 0.f) co_await WaitForAnimation(0.5f);
    ShowDeckButton(true);
    _links.Minigame->SetActive(false);
    PlaySound(SoundEffects::Summon);
    if (auto* player = _links.Player.Get()) {
        player->PlayAnimation(AnimationTriggers::Summon);
        // Enter reads the score through ChangeSummon, so it must be in place first.
        player->SetMinigameScore(minigameScore);
    }

    if (CameraEffects* zoom = MainCameraEffects()) co_await zoom->ZoomIn();

    if (_isSummonActive) {
        _isDismissingAndSummoning = true;
        Dismiss();
        // The Leave trigger has not been taken yet: this is the length of the state it leaves.
        co_await engine::WaitForSecondsRealtime(_links.Animator->GetCurrentStateInfo(0).length + 1.f);
    }

    Enter(demonType);
    co_await WaitForAnimation(1.f);
    // The dismiss is over once the hand is back. A pose card played during the zoom out (the hand
    // takes cards again from here) must find no sequence holding the hand, or its dismiss would
    // leave the hand hidden with nobody left to give it back.
    _isDismissingAndSummoning = false;
    LockHand(false);
    Core::GamePace::CloseSkipWindow();

    if (CameraEffects* zoom = MainCameraEffects()) co_await zoom->ZoomOut();
}

engine::Routine SummonAnimator::WaitForAnimation(float delay)
{
    // A trigger set this frame has not changed the state yet, so this measures the state that was
    // playing when it was set.
    co_await engine::WaitForSecondsRealtime(_links.Animator->GetCurrentStateInfo(0).length + delay);
}

void SummonAnimator::OnDisable()
{
    // Deactivation stops the sequence; a flag it left set would keep every later dismiss from
    // giving the hand back.
    _isDismissingAndSummoning = false;
    Core::GamePace::CloseSkipWindow();
}

void SummonAnimator::Dismiss()
{
    PlaySound(SoundEffects::Dismiss);
    _links.Animator->SetTrigger(LeaveHash());
    // A dismiss on the way to a new demon keeps the hand locked until that demon is in.
    if (!_isDismissingAndSummoning) LockHand(false);
    _isSummonActive = false;
    if (auto* player = _links.Player.Get()) player->ChangeSummon(EffectType::Summon_None, PoseIcon(EffectType::Summon_None));
    ShowDeckButton(true);
}

void SummonAnimator::Enter(EffectType summonType)
{
    ShowDemon(summonType);
    if (auto* player = _links.Player.Get()) player->ChangeSummon(summonType, PoseIcon(summonType));
}

void SummonAnimator::Restore(EffectType summonType, int minigameScore)
{
    if (summonType == EffectType::None) return; // never summoned in this fight
    const bool demon = summonType == EffectType::Summon_Attack || summonType == EffectType::Summon_Defense ||
                       summonType == EffectType::Summon_Status;
    if (demon) ShowDemon(summonType);
    if (auto* player = _links.Player.Get()) player->RestoreSummon(summonType, minigameScore, PoseIcon(summonType));
}

void SummonAnimator::ShowDemon(EffectType summonType)
{
    _summonType = summonType;
    switch (summonType) {
    case EffectType::Summon_Status: _currentSummon = &_links.Pictures.Status; break;
    case EffectType::Summon_Defense: _currentSummon = &_links.Pictures.Defense; break;
    case EffectType::Summon_Attack: _currentSummon = &_links.Pictures.Attack; break;
    default: _currentSummon = nullptr; break;
    }
    if (_currentSummon) ShowPose(_currentSummon->GeneralPose);
    _links.Animator->SetTrigger(EnterHash());
    _isSummonActive = true;
}

void SummonAnimator::PlayActionPose(AnimationTriggers trigger)
{
    bool matches = false;
    switch (trigger) {
    case AnimationTriggers::Attack: matches = _summonType == EffectType::Summon_Attack; break;
    case AnimationTriggers::Guard:
    case AnimationTriggers::Heal: matches = _summonType == EffectType::Summon_Defense; break;
    case AnimationTriggers::Status: matches = _summonType == EffectType::Summon_Status; break;
    default: break;
    }
    if (matches) StartRoutine(PlayActionPoseIEnumerator());
}

engine::Routine SummonAnimator::PlayActionPoseIEnumerator()
{
    if (!_currentSummon) co_return;
    ShowPose(_currentSummon->ActionPose);
    co_await engine::WaitForSecondsRealtime(1.f);
    if (_currentSummon) ShowPose(_currentSummon->GeneralPose);
}

} // namespace Quorvane::Combat
