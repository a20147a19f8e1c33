// The real game, booted headless, with a run begun and its first fight loaded: the combat scene as
// the player gets it. Tests then steer the fight through the same calls the scene's controls make
// (the end-turn button through the pointer, cards through the resolution system).
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "cards/CardScriptable.h"
#include "combat/CombatManager.h"
#include "combat/TurnSystem.h"
#include "combat/characters/Enemy.h"
#include "combat/characters/Player.h"
#include "combat/characters/TargetingSystem.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "hand/HandManager.h"
#include "progression/ProgressionSystem.h"
#include "scenes/CombatScene.h"

// Reaches the fields an editor would set. Its functions carry names no other test file uses.
namespace fight_test {

using Quorvane::Combat::CombatManager;
using Quorvane::Combat::TurnSystem;
using Quorvane::Combat::CharacterSystem::Enemy;
using Quorvane::Combat::CharacterSystem::Player;
using Quorvane::Combat::CharacterSystem::TargetingSystem;
using Quorvane::Core::GameManager;
using Quorvane::Deck::Card::CardEffect;
using Quorvane::Deck::Card::CardPtr;
using Quorvane::Deck::Card::CardScriptable;
using Quorvane::Deck::Card::CardType;
using Quorvane::Deck::Card::EffectType;
using Quorvane::Deck::Card::HandManager;
using Quorvane::Progression::ProgressionSystem;
using Quorvane::Scenes::CombatScene;
using Phase = TurnSystem::TurnPhase;

inline CardPtr Card(const std::string& name, CardType type, std::initializer_list<CardEffect> effects, int cost = 0)
{
    auto card = std::make_shared<CardScriptable>();
    card->Name = name;
    card->Type = type;
    card->EffectList.assign(effects.begin(), effects.end());
    card->Cost = cost;
    return card;
}

class FightTest : public GameTest {
protected:
    ProgressionSystem& Run() { return *ProgressionSystem::Instance; }
    CombatManager* Fight() { return CombatManager::Instance.Get(); }
    Player* ThePlayer() { return engine::FindObjectOfType<Player>(true); }
    Enemy* TheEnemy() { return engine::FindObjectOfType<Enemy>(true); }
    TurnSystem* Turns() { return engine::FindObjectOfType<TurnSystem>(true); }
    TargetingSystem* Targeting() { return engine::FindObjectOfType<TargetingSystem>(true); }
    HandManager* Hand() { return engine::FindObjectOfType<HandManager>(true); }
    Phase PhaseNow() { return Turns() ? Turns()->Phase() : Phase::None; }

    // Boots, begins a run (with `prepare` applied to its record before the fight loads) and steps
    // until the combat setup has started. Returns the real time at which it did.
    double EnterFight(const std::function<void(ProgressionSystem&)>& prepare = {})
    {
        Boot();
        Seconds(1.f);
        Run().BeginNewRun();
        if (prepare) prepare(Run());
        GameManager::Instance->BeginCombatRoutine();
        EXPECT_TRUE(StepUntil([this] { return Fight() && Fight()->HasStarted(); }, 10.f));
        return engine::Time::RealTimeD();
    }

    // Steps until the phase is `phase`, noting every phase passed through.
    bool StepUntilPhase(Phase phase, float maxSeconds = 20.f)
    {
        return StepUntil(
            [this, phase] {
                Note();
                return PhaseNow() == phase;
            },
            maxSeconds);
    }
    void Note()
    {
        const Phase now = PhaseNow();
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    bool Saw(Phase phase) const
    {
        for (Phase p : seen)
            if (p == phase) return true;
        return false;
    }

    engine::Button* EndTurnButton()
    {
        engine::GameObject* g = engine::FindObjectByName(CombatScene::EndTurnButtonName, true);
        return g ? g->GetComponent<engine::Button>() : nullptr;
    }
    // Waits until the end-turn button can be pressed, then taps it through the pointer.
    void EndTurn()
    {
        ASSERT_TRUE(StepUntil([this] {
            Note();
            engine::Button* b = EndTurnButton();
            return PhaseNow() == Phase::Play && ThePlayer()->IsAwaitingEndOfTurn() && b &&
                   b->gameObject()->activeInHierarchy() && b->enabled() && b->IsInteractable();
        })) << "the end-turn button never became usable";
        TapObject(CombatScene::EndTurnButtonName);
        Note();
    }
    // Waits for the Play phase and the hand to settle, then plays the card through the resolution
    // system, as the hand does when a card is released above the play line.
    void PlayWhenReady(const CardPtr& card)
    {
        ASSERT_TRUE(StepUntilPhase(Phase::Play));
        ASSERT_TRUE(StepUntil([this] { return Hand() && !Hand()->IsAnimationActive(); }));
        Targeting()->PlayCard(card);
    }
    bool ObjectActive(const std::string& name)
    {
        engine::GameObject* g = engine::FindObjectByName(name, true);
        return g && g->activeInHierarchy();
    }

    std::vector<Phase> seen;
};

} // namespace fight_test
