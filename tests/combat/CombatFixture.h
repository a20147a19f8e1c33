// A headless fight made of the real combat components, wired as the combat scene wires them, and
// stepped on the virtual clock. CombatRulesTest builds the rules alone: the combatants, the
// resolution system and the hand (with bare card views), and no widget; CombatTest adds what shows
// the fight (each side's widgets, animator, particles and show, the mana gauge, the end-turn button
// the hand withdraws, the camera and its effects, the audio and particle managers), wired to the
// same rules.
#pragma once
#include <algorithm>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "audio/AudioManager.h"
#include "cards/CardList.h"
#include "cards/CardScriptable.h"
#include "combat/characters/Enemy.h"
#include "combat/characters/EnemyHair.h"
#include "combat/characters/Player.h"
#include "combat/characters/TargetingSystem.h"
#include "combat_ui/CameraEffects.h"
#include "combat_ui/CombatSounds.h"
#include "combat_ui/CombatantShow.h"
#include "combat_ui/DisperseFXAmongRenderers.h"
#include "combat_ui/GuardUI.h"
#include "combat_ui/HealthUI.h"
#include "combat_ui/ManaUI.h"
#include "combat_ui/ParticleSystemManager.h"
#include "combat_ui/StatusUI.h"
#include "combat_ui/animation/EnemyAnimation.h"
#include "combat_ui/animation/PlayerAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"
#include "hand/CardDraggable.h"
#include "hand/CardFormatter.h"
#include "hand/HandManager.h"

namespace combat_test {

using Quorvane::Audio::SoundEffects;
using Quorvane::Combat::CameraEffects;
using Quorvane::Combat::CharacterSystem::Character;
using Quorvane::Combat::CharacterSystem::Enemy;
using Quorvane::Combat::CharacterSystem::GuardUI;
using Quorvane::Combat::CharacterSystem::HealthUI;
using Quorvane::Combat::CharacterSystem::ManaUI;
using Quorvane::Combat::CharacterSystem::Player;
using Quorvane::Combat::CharacterSystem::StatusUI;
using Quorvane::Combat::CharacterSystem::TargetingSystem;
using Quorvane::Combat::CharacterSystem::Animation::AnimationTriggers;
using Quorvane::Combat::CharacterSystem::Animation::CharacterAnimator;
using Quorvane::Combat::CharacterSystem::Animation::EnemyAnimation;
using Quorvane::Combat::CharacterSystem::Animation::PlayerAnimation;
using Quorvane::Combat::UI::DisperseFXAmongRenderers;
using Quorvane::Combat::UI::ParticleSystemManager;
using Quorvane::Combat::UI::ParticleTemplate;
using Quorvane::Combat::UI::ParticleType;
using Quorvane::Deck::Card::CardEffect;
using Quorvane::Deck::Card::CardPtr;
using Quorvane::Deck::Card::CardScriptable;
using Quorvane::Deck::Card::CardType;
using Quorvane::Deck::Card::EffectType;
using Quorvane::Deck::Card::HandManager;

// Effects are copied in the order given, which a test can rely on when a card carries more than
// one. A call that leaves out the cost gets a card that costs 0.
inline CardPtr MakeCard(CardType type, std::initializer_list<CardEffect> effects, int cost = 0,
                        std::string name = "card")
{
    auto card = std::make_shared<CardScriptable>();
    card->Type = type;
    card->EffectList.assign(effects.begin(), effects.end());
    card->Cost = cost;
    card->Name = std::move(name);
    return card;
}

// One side of the fight; with its widgets, animator and effect player when the fight is shown.
template <class Side, class Animator>
struct Combatant {
    // Build fills these pointers and the fight's object tree holds the components, so they are of
    // use only while that tree stands. In a rules-only fight everything after self stays null.
    Side* self = nullptr;
    Animator* animator = nullptr;
    HealthUI* health = nullptr;
    GuardUI* guard = nullptr;
    StatusUI* status = nullptr;
    DisperseFXAmongRenderers* fx = nullptr;

    // What shows this side's changes, for its Wire.
    Character::PresentationLinks Presentation() const
    {
        // fx is read at the moment of the call, so Build must have run first. A fight that is not
        // shown hands over a null effect player.
        return {.Effects = fx};
    }

    // The rules component goes on first, since the show and the bars are wired to it. With shown
    // false the method stops there, leaving one bare object under root.
    void Build(engine::GameObject& root, const char* name, bool shown)
    {
        auto* go = engine::GameObject::Create(name, &root);
        self = go->AddComponent<Side>();
        if (!shown) return;
        animator = go->AddComponent<Animator>();
        fx = go->AddComponent<DisperseFXAmongRenderers>();
        // Wired with plain pointers, so the animator and effect player have to be on the object
        // already.
        go->AddComponent<Quorvane::Combat::UI::CombatantShow>()->Wire({self, animator, fx});
        auto* bars = engine::GameObject::Create(std::string(name) + " Bars", go);
        health = bars->AddComponent<HealthUI>();
        health->Wire({.Who = self});
        guard = bars->AddComponent<GuardUI>();
        guard->Wire({.Who = self});
        status = bars->AddComponent<StatusUI>();
        status->Wire({.Who = self});
        // These are the sprites an effect is spread over, and they must exist before the effect
        // player is initialized in SetUp. With two of them the emission scale is still 1.
        for (int i = 0; i < 2; ++i) engine::GameObject::Create(std::string(name) + " Sprite", go)->AddComponent<engine::SpriteRenderer>();
    }
    // Needs a shown fight: without one there is no animator to read from.
    const std::deque<std::string>& Triggers() const { return animator->TriggerHistory(); }
};

class CombatRulesTest : public EngineTest {
protected:
    CombatRulesTest() = default;
    explicit CombatRulesTest(bool shown) : shown(shown) {}

    Combatant<Player, PlayerAnimation> player;
    Combatant<Enemy, EnemyAnimation> enemy;
    TargetingSystem* targeting = nullptr;
    HandManager* hand = nullptr;
    // From here to cameraObject the pointers are null in a rules-only fight. The hand is then
    // wired without a button.
    engine::Button* endTurn = nullptr;
    ManaUI* mana = nullptr;
    engine::Image* manaGlow = nullptr;
    Quorvane::Audio::AudioManager* audio = nullptr;
    ParticleSystemManager* particles = nullptr;
    CameraEffects* cameraEffects = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::GameObject* root = nullptr;

    // SetUp applies these before the first frame, so the fight opens with the player at 20 of 20
    // and the enemy at 30 of 30.
    static constexpr int PlayerHealth = 20;
    static constexpr int EnemyHealth = 30;

    void SetUp() override
    {
        // The base set-up comes first because it resets the engine, and whatever is registered
        // afterwards has to outlast that reset.
        EngineTest::SetUp();
        InstallSystems();
        if (shown) Quorvane::Combat::UI::CombatSounds::Listen(); // the fight's sounds follow its events
        // Moves the tweens on once per frame, after the routines, with both the scaled and the
        // unscaled time step.
        engine::Engine::AddSystem(engine::Phase::AfterRoutines, "tweens", [] {
            engine::TweenManager::Update(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
        });
        // The value belongs to the class and not to one player, so it would carry over from an
        // earlier test. It is put back to -1 before a new player is built.
        Player::RunHealth(-1);
        // Instantiating the template runs BuildFight on the new root, and that fills the fixture's
        // pointers. Nothing below this point may move above it, since player.self and enemy.self
        // are null until then.
        engine::Template fight{"Fight", [this](engine::GameObject& r) { BuildFight(r); }};
        root = engine::Instantiate(fight);
        player.self->SetMaximumHealth(PlayerHealth);
        enemy.self->SetMaximumHealth(EnemyHealth);
        Frames(1); // every component starts (current health = maximum) before the player's set-up
        player.self->Initialize();
        // A rules-only enemy has no effect player, hence the check.
        if (enemy.fx) enemy.fx->Initialize();
        // Targeting comes last, when both sides have started and the player is set up. The list
        // holds the one enemy of this fight.
        targeting->Initialize(player.self, {enemy.self});
    }
    void TearDown() override
    {
        // The engine goes down first and the run health is reset after it, so -1 is the final
        // value even if something sets it during the teardown.
        EngineTest::TearDown();
        Player::RunHealth(-1);
    }
    // The per-frame systems beyond the tweens, installed after the engine's reset; none by default.
    virtual void InstallSystems() {}

    // Parts are created before the Wire call that hands them on: targeting before the hand, both
    // combatants before the mana gauge, and the player's own wiring at the very end. A pointer
    // passed too early would be copied into the links as null.
    void BuildFight(engine::GameObject& r)
    {
        if (shown) {
            auto* managers = engine::GameObject::Create("Managers", &r);
            audio = managers->AddComponent<Quorvane::Audio::AudioManager>();
            particles = managers->AddComponent<ParticleSystemManager>();

            cameraObject = engine::GameObject::Create("Main Camera", &r);
            cameraObject->tag = "MainCamera";
            cameraObject->AddComponent<engine::Camera>();
            cameraEffects = cameraObject->AddComponent<CameraEffects>();
        }

        auto* targetingObject = engine::GameObject::Create("Targeting", &r);
        targeting = targetingObject->AddComponent<TargetingSystem>();

        auto* handObject = engine::GameObject::Create("Hand", &r);
        hand = handObject->AddComponent<HandManager>();
        if (shown) endTurn = engine::GameObject::Create("End Turn", &r)->AddComponent<engine::Button>();
        // Rules-only fights: a card view with nothing to show.
        hand->Wire({.CardTemplate = engine::Template{"Card",
                                                     [](engine::GameObject& card) {
                                                         // Runs once for each card made from the template, so
                                                         // every card object gets its own view and its own
                                                         // draggable.
                                                         auto* view = card.AddComponent<Quorvane::Deck::Card::CardFormatter>();
                                                         view->Wire({.Draggable = card.AddComponent<Quorvane::CardDraggable>()});
                                                     }},
                    .Targeting = targeting,
                    .EndTurn = endTurn});
        // Targeting and the hand refer to each other, so this half of the link has to wait until
        // the hand exists.
        targeting->Wire({.Hand = hand});

        player.Build(r, "Player", shown);
        enemy.Build(r, "Enemy", shown);
        enemy.self->Wire({.Presentation = enemy.Presentation(), .Targeting = targeting});

        if (shown) {
            auto* gauge = engine::GameObject::Create("Mana", &r);
            mana = gauge->AddComponent<ManaUI>();
            manaGlow = engine::GameObject::Create("Mana Glow", gauge)->AddComponent<engine::Image>();
            manaGlow->color = engine::Color(0.4f, 0.6f, 1.f, 0.8f);
            mana->Wire({.Who = player.self, .Glow = manaGlow});
        }
        WirePlayer();
    }
    // The player with the hand, and her widgets and the mana gauge when shown (a fight without a
    // turn loop).
    void WirePlayer() { player.self->Wire({.Presentation = player.Presentation(), .Hand = hand}); }

    // A status the character does not have reads as 0, so tests need no null check. A status that
    // is present with amount 0 gives the same answer.
    int StatusAmount(const Character& c, EffectType t) const
    {
        const auto* s = c.GetStatus(t);
        return s ? s->Amount() : 0;
    }

private:
    bool shown = false;
};

// Passing true makes SetUp build the widgets and managers that the helpers below dereference
// without checking.
class CombatTest : public CombatRulesTest {
protected:
    CombatTest() : CombatRulesTest(true) {}

    // Every effect template takes `seconds`, so waits are easy to reason about.
    void SetAllEffectDurations(float seconds)
    {
        // Each template is copied, given the new duration and stored again, so its other settings
        // stay as they were. The cast relies on the types being numbered from 0 without gaps.
        for (int t = 0; t < Quorvane::Combat::UI::ParticleTypeCount; ++t) {
            ParticleTemplate p = particles->GetParticleSystem(static_cast<ParticleType>(t));
            p.main.duration = seconds;
            particles->SetParticleSystem(static_cast<ParticleType>(t), p);
        }
    }

    std::vector<SoundEffects> Sounds() const
    {
        // The full history as a copy, whatever has been marked.
        return {audio->RecentSoundEffects().begin(), audio->RecentSoundEffects().end()};
    }
    // Nothing is erased: the current length of each history is noted, and the New... methods
    // return what lies beyond it. Sounds() and Triggers() still show everything.
    void ClearPresentationRecords()
    {
        soundMark = audio->RecentSoundEffects().size();
        playerTriggerMark = player.Triggers().size();
        enemyTriggerMark = enemy.Triggers().size();
        playerFxMark = player.fx->RecentEffects().size();
        enemyFxMark = enemy.fx->RecentEffects().size();
    }
    // What was asked for since the last ClearPresentationRecords().
    std::vector<SoundEffects> NewSounds() const { return Since(audio->RecentSoundEffects(), soundMark); }
    std::vector<std::string> NewPlayerTriggers() const { return Since(player.Triggers(), playerTriggerMark); }
    std::vector<std::string> NewEnemyTriggers() const { return Since(enemy.Triggers(), enemyTriggerMark); }
    std::vector<ParticleType> NewPlayerEffects() const { return Since(player.fx->RecentEffects(), playerFxMark); }
    std::vector<ParticleType> NewEnemyEffects() const { return Since(enemy.fx->RecentEffects(), enemyFxMark); }

private:
    // The mark counts entries from the front, so the history must only have grown since it was
    // taken. With mark 3 and five entries the last two come back; a mark beyond the end is cut to
    // the size and gives an empty result.
    template <class T> static std::vector<T> Since(const std::deque<T>& all, size_t mark)
    {
        return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
    }
    // Starting at 0, the marks make the New... methods return the whole history until the first
    // ClearPresentationRecords().
    size_t soundMark = 0, playerTriggerMark = 0, enemyTriggerMark = 0, playerFxMark = 0, enemyFxMark = 0;
};

} // namespace combat_test
