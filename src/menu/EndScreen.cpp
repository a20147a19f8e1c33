/*
 * Turns the end of a fight into the matching end screen: defeat, victory or final victory. Turn
 * events arrive through the subscription made in Awake, and OpenEndScreen first hides the fight's
 * controls, then picks the panel. Defeat and ordinary victory raise the front sprites into the end
 * screen's layer, while a boss win reports the run, fills in its score and clears the progression.
 * The two ways out share the _leaving flag, so only the first of them acts.
 */
#include "menu/EndScreen.h"

#include "analytics/AnalyticsEvents.h"
#include "analytics/AnalyticsTimer.h"
#include "combat/CombatManager.h"
#include "combat/TurnEvents.h"
#include "combat/characters/Enemy.h"
#include "combat/characters/Player.h"
#include "core/GameManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Saturating.h"
#include "engine/ui/UI.h"
#include "progression/ProgressionSystem.h"
#include "progression/RunScore.h"

namespace Quorvane {

using Util::AnalyticsTimer;
using Util::Timers;

namespace {
// Null when no enemy is found, so callers test the result.
Combat::CharacterSystem::Enemy* Client() { return engine::FindObjectOfType<Combat::CharacterSystem::Enemy>(); }
} // namespace

void EndScreen::Awake()
{
    engine::Ref<EndScreen> self = this;
    _turns = Combat::TurnEvents().Subscribe([self](Combat::TurnMoment moment) {
        // The handler holds a Ref instead of a bare this, so an event that arrives once the screen
        // is gone finds null and does nothing.
        auto* me = self.Get();
        if (!me) return;
        switch (moment) {
        case Combat::TurnMoment::FightLost: me->OpenEndScreen(false, false); break;
        // A won fight that is resumed only loses its controls here; no panel opens and no sprites
        // move.
        case Combat::TurnMoment::WonFightResumed: me->HideFightControls(); break;
        case Combat::TurnMoment::FightWon: me->Won(false); break;
        case Combat::TurnMoment::BossFightWon: me->Won(true); break;
        case Combat::TurnMoment::EnemyEntered:
        case Combat::TurnMoment::PlayerTurnBegins:
        case Combat::TurnMoment::PlayerPlayBegins:
        case Combat::TurnMoment::PlayerTurnEnds:
        case Combat::TurnMoment::EnemyTurnBegins:
        case Combat::TurnMoment::EnemyDefeated: break;
        }
    });
}

void EndScreen::OnDestroy() { Combat::TurnEvents().Unsubscribe(_turns); }

void EndScreen::Start() { _progression = Progression::ProgressionSystem::Instance.Get(); }

// The client has left with its new hair; its chair and figure are drawn above the panel.
void EndScreen::Won(bool bossEndScreen)
{
    // Inserted before the panel opens, because on an ordinary win BringSpritesToFront raises just
    // what is in the list by then.
    if (auto* enemy = Client()) InsertEnemy(enemy->GetEnemyInChair());
    OpenEndScreen(true, bossEndScreen);
}

void EndScreen::InsertEnemy(const std::vector<engine::SpriteRenderer*>& enemy)
{
    for (engine::SpriteRenderer* sr : enemy) _links.FrontSprites.emplace_back(sr);
}

void EndScreen::HideFightControls()
{
    for (const auto& obj : _links.HiddenAtEnd)
        if (auto* g = obj.Get()) g->SetActive(false);
    if (auto* mask = _links.SummoningMask.Get()) mask->SetActive(false);
}

void EndScreen::OpenEndScreen(bool playerWon, bool bossEndScreen)
{
    HideFightControls();
    if (bossEndScreen) {
        FinalVictory();
    } else if (playerWon) {
        _links.VictoryPanel->SetActive(true);
        BringSpritesToFront();
    } else {
        if (auto* progression = _progression.Get()) {
            const auto& run = progression->SaveState();
            // The lost fight's own duration is not in the run's yet.
            AnalyticsEvents::FinishedRun(false, run.CurrentRunDuration, run.TotalTurnNum);
        }
        _links.DefeatPanel->SetActive(true);
        // The client stays with its widgets behind the panel, but its name would stand in the title.
        if (auto* enemy = Client()) enemy->ShowName(false);
        BringSpritesToFront();
    }
}

void EndScreen::FinalVictory()
{
    if (auto* settings = Core::SettingsManager::Instance.Get()) settings->IsFinalVictory = true;
    const int d = AnalyticsTimer::EndTimer(Timers::Combat);
    Progression::ProgressionSystem* progression = _progression.Get();
    if (progression) {
        Progression::Save& run = progression->SaveState();
        const auto enemy = progression->CurrentEnemy();
        AnalyticsEvents::CombatFinished(run.Day, enemy ? enemy->AssetName : std::string(), d, run.TotalTurnNum, true,
                                        Combat::CharacterSystem::Player::RunHealth());
        // Adding d before FinishedRun makes the reported duration include this last fight: 600
        // stored and a d of 90 report 690. The sum saturates rather than overflowing.
        engine::AddSaturating(run.CurrentRunDuration, d);
        AnalyticsEvents::FinishedRun(true, run.CurrentRunDuration, run.TotalTurnNum);
        // The highscores are updated before they are compared, so the marks below show where this
        // run equals the best as it now stands, ties included.
        progression->UpdateHighscores();

        const int score = Progression::RunScore(run.TotalManaUsed, run.TotalCardsUsed, run.TotalTurnNum);
        const auto& best = progression->Highscores();
        _links.ManaUsed->text = "Amount of Mana Used: " + std::to_string(run.TotalManaUsed);
        _links.CardsUsed->text = "Number of Cards Used: " + std::to_string(run.TotalCardsUsed);
        _links.Turns->text = "Number of Turns: " + std::to_string(run.TotalTurnNum);
        _links.FinalScore->text = "Final Score: " + std::to_string(score);
        _links.ManaUsedBest->SetActive(run.TotalManaUsed == best.LowestTotalManaUsed);
        _links.CardsUsedBest->SetActive(run.TotalCardsUsed == best.LowestTotalCardsUsed);
        _links.TurnsBest->SetActive(run.TotalTurnNum == best.LowestTotalTurnNum);
        _links.FinalScoreBest->SetActive(score == best.HighestOverallScore);
    }
    _links.FinalVictoryPanel->SetActive(true);
    _links.Player->SetActive(false);
    // Cleared last: run is a reference to the progression's save state, and the texts and marks
    // above still read from it.
    if (progression) progression->ClearProgression();
}

void EndScreen::BringSpritesToFront()
{
    if (auto* mask = _links.PlayerMask.Get()) {
        mask->frontSortingLayerName = EndScreenLayer;
        mask->frontSortingOrder = EndScreenFrontOrder;
    }
    int order = EndScreenFrontOrder;
    for (const auto& ref : _links.FrontSprites) {
        if (auto* sr = ref.Get()) {
            sr->sortingLayerName = EndScreenLayer;
            sr->sortingOrder = order;
        }
        // The order advances even past a sprite that is gone, so the others keep their places:
        // with the second of three missing, the first gets EndScreenFrontOrder and the third
        // EndScreenFrontOrder + 2.
        ++order;
    }
}

void EndScreen::ReturnToMenu()
{
    if (_leaving) return;
    _leaving = true;
    AnalyticsEvents::TriedAgain();
    if (auto* progression = _progression.Get()) {
        // The loss is counted before BeginNewRun, while the ended run is still the current one.
        progression->CountRunEnding(Progression::ProgressionSystem::RunEnding::Lost);
        progression->BeginNewRun();
    }
    if (auto* game = Core::GameManager::Instance.Get()) game->OpenCalendar();
}

void EndScreen::GoToMenu()
{
    if (_leaving) return;
    _leaving = true;
    if (auto* combat = Combat::CombatManager::Instance.Get()) combat->EndCombat(false, false);
}

} // namespace Quorvane
