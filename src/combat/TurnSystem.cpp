#include "combat/TurnSystem.h"

#include "combat/CombatManager.h"
#include "combat/characters/Enemy.h"
#include "combat/characters/Player.h"
#include "combat_ui/animation/AnimationTriggers.h"
#include "combat/TurnEvents.h"
#include "hand/HandManager.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Combat {

using CharacterSystem::Enemy;
using CharacterSystem::Player;
using CharacterSystem::Animation::AnimationTriggers;

const char* TurnSystem::PhaseName(TurnPhase phase)
{
    switch (phase) {
    case TurnPhase::None: return "None";
    case TurnPhase::Upkeep: return "Upkeep";
    case TurnPhase::Play: return "Play";
    case TurnPhase::EndStep: return "EndStep";
    case TurnPhase::EnemyTurn: return "EnemyTurn";
    }
    return "None";
}

void TurnSystem::Initialize(Player* player, Enemy* enemy, bool resumed, bool decided)
{
    _player = player;
    _enemy = enemy;
    _resumed = resumed;
    _resumedWin = decided;
    _phase = decided ? TurnPhase::None : TurnPhase::Upkeep;
    StartRoutine(PhaseRoutine());
}

void TurnSystem::Update()
{
    if (!_endPhase) return;
    _endPhase = false;
    switch (_phase) {
    case TurnPhase::Upkeep: _phase = TurnPhase::Play; break;
    case TurnPhase::Play: _phase = TurnPhase::EndStep; break;
    case TurnPhase::EndStep: _phase = TurnPhase::EnemyTurn; break;
    case TurnPhase::EnemyTurn: _phase = TurnPhase::Upkeep; break;
    case TurnPhase::None: return;
    }
    StartRoutine(PhaseRoutine());
}

bool TurnSystem::HandIsAnimating() const { return _links.Hand->IsAnimationActive(); }

engine::Routine TurnSystem::PhaseRoutine()
{
    _playerReturn = false;
    _enemyReturn = false;
    co_await engine::WaitWhile([this] { return HandIsAnimating(); });

    // The combatants live as long as the scene, and so does this routine; a fight torn down under
    // the loop (the scene replaced) ends it here.
    auto playerDown = [this] { return !_player || _player->CurrentHealth() <= 0; };
    auto enemyDown = [this] { return !_enemy || _enemy->CurrentHealth() <= 0; };
    if (!_player || !_enemy) co_return;

    switch (_phase) {
    case TurnPhase::Upkeep:
        TurnEvents().Raise(TurnMoment::PlayerTurnBegins);
        _player->PlayAnimation(AnimationTriggers::Idle);
        if (_resumed) {
            _resumed = false;
            _links.Setup->RestoreStoredTurn();
            if (_enemy) _enemy->ShowIntent();
            break;
        }
        _player->OnUpkeep([this] { _playerReturn = true; });
        co_await engine::WaitUntil([this] { return _playerReturn; });
        if (!_enemy) co_return;
        _enemy->OnUpkeep([this] { _enemyReturn = true; });
        co_await engine::WaitUntil([this] { return _enemyReturn; });
        break;
    case TurnPhase::Play:
        // The turn is settled here, before anything of it is counted: this is what a resumed fight
        // comes back to.
        _links.Setup->TurnStarts();
        if (auto* progression = Progression::ProgressionSystem::Instance.Get()) progression->IncreaseTotalTurnNum();
        TurnEvents().Raise(TurnMoment::PlayerPlayBegins);
        _player->OnPlay([this] { _playerReturn = true; });
        co_await engine::WaitUntil([this, playerDown, enemyDown] { return _playerReturn || enemyDown() || playerDown(); });
        break;
    case TurnPhase::EndStep:
        TurnEvents().Raise(TurnMoment::PlayerTurnEnds);
        _player->OnEndStep([this] { _playerReturn = true; });
        co_await engine::WaitUntil([this, playerDown] { return _playerReturn || playerDown(); });
        if (_player && _player->CurrentHealth() > 0 && _enemy) {
            _enemy->OnEndStep([this] { _enemyReturn = true; });
            co_await engine::WaitUntil([this, enemyDown] { return _enemyReturn || enemyDown(); });
        }
        break;
    case TurnPhase::EnemyTurn:
        TurnEvents().Raise(TurnMoment::EnemyTurnBegins);
        _player->PlayAnimation(AnimationTriggers::Idle);
        _enemy->OnEnemyTurn([this] { _enemyReturn = true; });
        co_await engine::WaitUntil([this, enemyDown] { return _enemyReturn || enemyDown(); });
        // The action resolves over time; its last effect may still decide the fight.
        co_await engine::WaitWhile([this] { return _enemy && _enemy->IsActing(); });
        break;
    case TurnPhase::None:
        if (_resumedWin) {
            _resumedWin = false;
            _links.Setup->RestoreWonFight();
            TurnEvents().Raise(TurnMoment::WonFightResumed);
        }
        break;
    }

    co_await engine::WaitWhile([this] { return HandIsAnimating(); });
    if (!_player || !_enemy) co_return;

    // Once a side has fallen the fight is no longer stored: its ending belongs to the run, and is
    // stored with it at once, whatever the panels that follow are showing when the game is closed.
    if (_player->CurrentHealth() <= 0 || _enemy->CurrentHealth() <= 0)
        _links.Setup->FightDecided();

    // The player is looked at first: a blow that fells the player loses the fight even when the
    // player's spikes fell the enemy in the same action.
    if (_player->CurrentHealth() <= 0) {
        _phase = TurnPhase::None;
        _playerReturn = false;
        _enemyReturn = false;
        _player->OnDefeat([this] { _playerReturn = true; });
        co_await engine::WaitUntil([this] { return _playerReturn; });
        if (auto* enemy = _enemy.Get()) {
            enemy->OnVictory([this] { _enemyReturn = true; });
            co_await engine::WaitUntil([this] { return _enemyReturn; });
        }
        // The defeat panel's own buttons end the fight from here.
        TurnEvents().Raise(TurnMoment::FightLost);
        co_return;
    }
    if (_enemy->CurrentHealth() > 0) {
        _endPhase = true;
        co_return;
    }
    _phase = TurnPhase::None;
    _playerReturn = false;
    _enemyReturn = false;
    _enemy->OnDefeat([this] { _enemyReturn = true; });
    co_await engine::WaitUntil([this] { return _enemyReturn; });
    if (auto* player = _player.Get()) {
        player->OnVictory([this] { _playerReturn = true; });
        co_await engine::WaitUntil([this] { return _playerReturn; });
    }
    StartRoutine(WinRoutine());
}

engine::Routine TurnSystem::WinRoutine()
{
    TurnEvents().Raise(TurnMoment::EnemyDefeated);
    co_await engine::WaitWhile([this] { return HandIsAnimating(); });

    _links.Setup->StartEnemyEndAnimation();
    co_await engine::WaitWhile([this] { return _links.Setup->IsEnemyAnimating(); });

    auto* progression = Progression::ProgressionSystem::Instance.Get();
    const bool boss = progression && progression->IsBossBattle();
    if (boss) {
        // The final victory panel opens; its Continue ends the run's last fight.
        TurnEvents().Raise(TurnMoment::BossFightWon);
        co_await engine::WaitUntil([this] { return _doneWithBossEndScreen; });
    } else {
        // The victory panel opens and the draft with it; a draft that cannot run hands back at once.
        _isCardDraftActive = true;
        TurnEvents().Raise(TurnMoment::FightWon);
        co_await engine::WaitWhile([this] { return _isCardDraftActive; });
    }

    if (auto* combat = CombatManager::Instance.Get()) combat->EndCombat(true, boss);
}

} // namespace Quorvane::Combat
