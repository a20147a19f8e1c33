#include "combat/characters/Player.h"

#include <stdexcept>

#include "analytics/AnalyticsEvents.h"
#include "combat_ui/DisperseFXAmongRenderers.h"
#include "combat_ui/HealthUI.h"
#include "combat_ui/ManaUI.h"
#include "combat_ui/animation/PlayerAnimation.h"
#include "engine/ui/UI.h"
#include "hand/HandManager.h"

namespace Quorvane::Combat::CharacterSystem {

using Animation::AnimationTriggers;
using Audio::SoundEffects;
using UI::ParticleType;

namespace {
[[noreturn]] void NotBuiltYet(const char* handler)
{
    throw std::logic_error(std::string("Player.") + handler + " is not implemented yet");
}
} // namespace

void Player::Initialize()
{
    _isPlayer = true;
    _playerAnimator = dynamic_cast<Animation::PlayerAnimation*>(_characterAnimationManager.Get());
    // The maximum health, the carried-over health and the maximum mana are read from the run record
    // here once the run progression exists; until then the scene's values stand.
    if (_runHealth == -1) _runHealth = _maximumHealth;
    _currentHealth = _runHealth;
    if (auto* bar = _healthBar.Get()) bar->UpdateHealth(_currentHealth, false);
    CurrentMana = _maximumMana;
    if (auto* mana = _manaUI.Get()) mana->UpdateMana(_maximumMana, CurrentMana);
    if (auto* hand = _handManager.Get()) hand->Initialize(this);
    if (auto* fx = _particleManager.Get()) fx->Initialize();
}

void Player::ChangeSummon(EffectType summonType, engine::SpritePtr summonIndicator)
{
    auto* hand = _handManager.Get();
    if (summonType == EffectType::Summon_None) {
        _summonBenefit = 0;
        _summonDrawback = 0;
        // Score column 3 is the card texts' "no summon" column.
        if (hand) hand->UpdateCardsBySummon(EffectType::Summon_None, 3);
    } else {
        _summonBenefit = _summonBuff.at(static_cast<size_t>(_minigameScore));
        _summonDrawback = _summonNerf.at(static_cast<size_t>(_minigameScore));
        if (hand) hand->UpdateCardsBySummon(summonType, _minigameScore);
    }
    AnalyticsEvents::MinigameOccured(summonType, _minigameScore);
    if (auto* bar = _healthBar.Get()) bar->UpdatePlayerIndicatorTooltip(summonType, _summonBenefit, _summonDrawback);
    _summonType = summonType;
    if (auto* icon = _attackIndicator.Get()) {
        icon->SetEnabled(true);
        icon->sprite = std::move(summonIndicator);
    }
}

void Player::ReduceMana(int mana)
{
    // The run's mana-used counter is raised here once the run progression exists.
    CurrentMana -= mana;
    if (auto* gauge = _manaUI.Get()) gauge->UpdateMana(_maximumMana, CurrentMana);
    // Paying the last mana starts the end-turn glow once the turn loop is in.
}

void Player::TakeDamageAnimation(int damage)
{
    if (damage == 0) {
        PlayFX(ParticleType::Status);
        PlayAnimation(AnimationTriggers::Hurt);
        PlaySoundEffect(SoundEffects::Status);
    } else if (_currentDefense < damage) {
        PlaySoundEffect(SoundEffects::PlayerHurt);
        PlayAnimation(AnimationTriggers::Hurt);
        PlayFX(ParticleType::PlayerHit);
    } else {
        PlayFX(ParticleType::Guard);
    }
}

void Player::IndicateNotEnoughMana()
{
    if (auto* gauge = _manaUI.Get()) gauge->IndicateNotEnoughMana();
}

Animation::PlayerAnimation* Player::GetPlayerAnimation() const { return _playerAnimator.Get(); }

void Player::OnUpkeep(Action) { NotBuiltYet("OnUpkeep"); }
void Player::OnPlay(Action) { NotBuiltYet("OnPlay"); }
void Player::OnEndStep(Action) { NotBuiltYet("OnEndStep"); }
void Player::OnEnemyTurn(Action) { throw std::logic_error("The method or operation is not implemented."); }
void Player::OnVictory(Action) { NotBuiltYet("OnVictory"); }
void Player::OnDefeat(Action) { NotBuiltYet("OnDefeat"); }

void Player::SetHandManager(Quorvane::Deck::Card::HandManager* handManager) { _handManager = handManager; }
void Player::SetManaUI(ManaUI* manaUI) { _manaUI = manaUI; }

} // namespace Quorvane::Combat::CharacterSystem
