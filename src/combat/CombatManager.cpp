#include "combat/CombatManager.h"

#include "analytics/AnalyticsEvents.h"
#include "analytics/AnalyticsTimer.h"
#include "combat/FightResume.h"
#include "combat/TurnEvents.h"
#include "combat/TurnSystem.h"
#include "combat/characters/Enemy.h"
#include "combat/characters/Player.h"
#include "combat/characters/TargetingSystem.h"
#include "core/DumpState.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Saturating.h"
#include "engine/services/PrefsStore.h"
#include "hand/HandManager.h"
#include "progression/ProgressionSystem.h"
#include "progression/SaveManager.h"

namespace Quorvane::Combat {

using CharacterSystem::Enemy;
using CharacterSystem::Player;
using Util::AnalyticsTimer;
using Util::Timers;

namespace {
// What the fight would store now, for tools that compare a resumed fight with the one left.
nlohmann::json FightSection()
{
    auto* combat = CombatManager::Instance.Get();
    auto* progression = Progression::ProgressionSystem::Instance.Get();
    if (!combat || !progression || !combat->GetPlayer()) return nullptr;
    const auto now = FightResume::Capture({combat->GetPlayer(), combat->GetEnemy(), combat->Hand()},
                                          progression->SaveState(), combat->Turn(), 0.f);
    return {{"turn", combat->Turn()},
            {"resumed", combat->WasResumed()},
            {"now", nlohmann::json::parse(now.ToString(), nullptr, false)}};
}
} // namespace

void CombatManager::Awake()
{
    if (!ClaimInstance()) return;
    Core::DumpState::AddSection("fight", FightSection);
}

void CombatManager::Start()
{
    _progression = Progression::ProgressionSystem::Instance.Get();
    if (auto* player = _links.Player.Get(); player && !player->HasStarted())
        engine::Log::Error("CombatManager: the player must start before the fight is set up, or its carried-over "
                           "health is lost");
    BeginCombat();
}

void CombatManager::BeginCombat()
{
    Progression::ProgressionSystem* progression = _progression.Get();
    const Progression::StoredFight* stored =
        progression && progression->ResumableFight() ? &*progression->ResumableFight() : nullptr;
    const Progression::WonFight* won = progression && progression->PendingDraft() ? &*progression->PendingDraft() : nullptr;
    if (won) stored = nullptr;
    if (stored || won) {
        // The fight goes on: its clock counts on from the stored turn, and it began only once.
        AnalyticsTimer::StartTimer(Timers::Combat,
                                   engine::Time::GameTime() - (won ? won->FightSeconds : stored->FightSeconds));
    } else {
        AnalyticsTimer::StartTimer(Timers::Combat);
        AnalyticsEvents::StartedCombat(progression ? progression->SaveState().Day : 0);
    }

    Player* player = _links.Player.Get();
    if (player) player->Initialize();
    // A won fight brought back shows the health it was won with from its first frame; the rest of
    // the win is restored once the client has come in again (RestoreWonFight).
    if (player && won) player->RestoreState(won->RunHealth, player->MaximumHealth(), 0, false, {});

    engine::GameObject* enemyObject = _links.EnemyTemplate ? engine::Instantiate(_links.EnemyTemplate, transform().position()) : nullptr;
    if (enemyObject) enemyObject->transform().localRotation = 0.f;
    Enemy* enemy = enemyObject ? enemyObject->GetComponentInChildren<Enemy>(true) : nullptr;
    _enemy = enemy;
    if (!player || !enemy) {
        engine::Log::Error("CombatManager: the combat scene has no player or no enemy template");
        return;
    }
    enemy->SetEnemy(progression ? progression->CurrentEnemy() : nullptr);
    // A run without a drawn enemy (a damaged record) has no fight to play; the loop would see a
    // client of no health and hand out a win.
    if (!enemy->Scriptable() || enemy->Actions().empty()) return;

    _links.Targeting->Initialize(player, {enemy});
    if (stored) _resuming = *stored;
    _resumed = stored != nullptr;
    _links.Turns->Initialize(player, enemy, _resumed, won != nullptr);
}

void CombatManager::RestoreWonFight()
{
    Progression::ProgressionSystem* progression = _progression.Get();
    Player* player = _links.Player.Get();
    Enemy* enemy = _enemy.Get();
    if (!progression || !progression->PendingDraft() || !player || !enemy) return;
    player->RestoreState(progression->PendingDraft()->RunHealth, player->MaximumHealth(), 0, false, {});
    enemy->RestoreState(0, enemy->MaximumHealth(), 0, false, {});
    engine::Log::Info("The fight on day " + std::to_string(progression->SaveState().Day) +
                      " was won; its draft is still to come");
}

void CombatManager::RestoreStoredTurn()
{
    Progression::ProgressionSystem* progression = _progression.Get();
    if (!progression || !_resuming) return;
    const Progression::StoredFight fight = std::move(*_resuming);
    _resuming.reset();
    const std::vector<Quorvane::Deck::Card::CardPtr> deck(progression->AllPlayerCards().begin(),
                                                          progression->AllPlayerCards().end());
    FightResume::Apply(fight, {_links.Player.Get(), _enemy.Get(), _links.Hand.Get()}, deck);
    // What was counted after the stored turn began is played again, so it is counted again.
    Progression::Save& run = progression->SaveState();
    run = Progression::StoredFight::WithCountersOf(run, fight.Run);
    progression->StoreRun();
    _turn = fight.Turn - 1;
    _resumedRandom = fight.Random;
    AnalyticsEvents::FightResumed(run.Day, fight.Turn);
    engine::Log::Info("The fight on day " + std::to_string(run.Day) + " goes on at the start of turn " +
                      std::to_string(fight.Turn));
}

void CombatManager::TurnStarts()
{
    ++_turn;
    if (!_resumedRandom.empty()) {
        engine::Random::SetState(_resumedRandom);
        _resumedRandom.clear();
    }
    Progression::ProgressionSystem* progression = _progression.Get();
    // A run abandoned from the settings panel leaves its fight on the screen until the menu is in.
    if (!progression || _ended || !progression->HasActiveRun()) return;
    const float seconds = AnalyticsTimer::Elapsed(Timers::Combat);
    // Told before the fight is stored: a kill between the two leaves the history one turn ahead of
    // the store, which a resume can still take back.
    AnalyticsEvents::TurnStored(progression->SaveState().Day, _turn);
    progression->StoreFight(FightResume::Capture({_links.Player.Get(), _enemy.Get(), _links.Hand.Get()},
                                                 progression->SaveState(), _turn, seconds));
}

void CombatManager::FightDecided()
{
    Progression::ProgressionSystem* progression = _progression.Get();
    Player* player = _links.Player.Get();
    Enemy* enemy = _enemy.Get();
    if (!progression || !player || !enemy) return;
    // The player is looked at first, as the turn loop does.
    const float seconds = AnalyticsTimer::Elapsed(Timers::Combat);
    if (player->CurrentHealth() <= 0)
        progression->CommitLoss(seconds);
    else if (progression->IsBossBattle())
        progression->CommitFinalVictory(seconds);
    else
        progression->CommitWin(player->CurrentHealth(), seconds);
}

void CombatManager::IsEnemyAnimating(bool value)
{
    _isEnemyAnimating = value;
    _links.Hand->SetAnimationInProgress(value, this);
}

void CombatManager::StartEnemyEndAnimation()
{
    IsEnemyAnimating(true);
    if (auto* enemy = _enemy.Get()) StartRoutine(enemy->EndAnimation());
}

void CombatManager::ActivateEndTurnButton() { TurnEvents().Raise(TurnMoment::EnemyEntered); }

void CombatManager::EndCombat(bool playerHasWon, bool isBossBattle)
{
    if (_ended) return;
    _ended = true;
    Progression::ProgressionSystem* progression = _progression.Get();
    // The fight's duration and the day the game manager goes on to reach the disk together, or a
    // kill between them would count the fight's time twice.
    engine::PrefsStore::Together together;
    if (progression) progression->ClearFight();
    // The final victory panel reports the boss fight itself.
    if (!(playerHasWon && isBossBattle)) {
        const int duration = AnalyticsTimer::EndTimer(Timers::Combat);
        if (progression) {
            Progression::Save& run = progression->SaveState();
            const auto enemy = progression->CurrentEnemy();
            AnalyticsEvents::CombatFinished(run.Day, enemy ? enemy->AssetName : std::string(), duration,
                                            run.TotalTurnNum, playerHasWon, Player::RunHealth());
            engine::AddSaturating(run.CurrentRunDuration, duration);
            progression->StoreRun();
        }
    }
    _links.Player.Reset();
    _enemy.Reset();
    _links.Turns->StopAllRoutines();
    _links.Turns.Reset();
    _links.Targeting.Reset();
    if (auto* game = Core::GameManager::Instance.Get()) game->EndCombat(playerHasWon);
}

Player* CombatManager::GetPlayer() const { return _links.Player.Get(); }
Enemy* CombatManager::GetEnemy() const { return _enemy.Get(); }
TurnSystem* CombatManager::GetTurnSystem() const { return _links.Turns.Get(); }
Quorvane::Deck::Card::HandManager* CombatManager::Hand() const { return _links.Hand.Get(); }

} // namespace Quorvane::Combat
