// The hand as the combat scene builds it (the real card template, frames and pointer behaviour) on
// top of the headless fight of real combat components, with the pointer events and the drawing pass
// that the hit tests read.
#pragma once
#include <string>
#include <vector>

#include "../combat/CombatFixture.h"
#include "cards/CardList.h"
#include "core/StartUp.h"
#include "engine/input/Input.h"
#include "engine/platform/Assets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "hand/CardDisplayUtil.h"
#include "hand/CardDraggable.h"
#include "hand/CardFormatter.h"
#include "scenes/HandBuilder.h"

namespace hand_test {

using namespace combat_test;
using Quorvane::CardDraggable;
using Quorvane::Deck::CardDisplayUtil;
using Quorvane::Deck::Card::CardFormatter;
using Quorvane::Deck::Card::Reward;
using Quorvane::Scenes::HandBuilder;

inline void UseTestAssets() { Quorvane::Core::StartUp::LoadAssets(QUORVANE_ASSETS); }

class HandTest : public CombatTest {
protected:
    engine::Vec2 screen{1920, 1080};
    engine::GameObject* handObject = nullptr;
    Quorvane::Deck::CardList* deck = nullptr;

    void SetUp() override
    {
        UseTestAssets();
        CardDraggable::OriginalScale = 1.f; // a fresh "process" for the resting scale
        CombatTest::SetUp();

        // The combat scene's hand takes the place of the fixture's bare one.
        engine::Destroy(hand->gameObject());
        handObject = HandBuilder::BuildHand(root, targeting, endTurn);
        hand = handObject->GetComponent<HandManager>();
        targeting->Wire({.Hand = hand});
        WirePlayer();
        hand->Initialize(player.self); // no run here: the deck comes from the list below
        deck = engine::GameObject::Create("Deck", root)->AddComponent<Quorvane::Deck::CardList>();
        engine::Log::ResetCounts();
    }
    void TearDown() override
    {
        CombatTest::TearDown();
        CardDraggable::OriginalScale = 1.f;
    }
    // The game's own, as on the screen: pointer events, drawing and the rest.
    void InstallSystems() override { Quorvane::Core::StartUp::InstallSystems(screen); }

    // A fight's deck of exactly these cards, drawn in this order (a deck shuffles; the hand sorts).
    void UseDeck(const std::vector<CardPtr>& cards)
    {
        deck->Reset();
        deck->AddCards(cards);
        hand->NewGame(*deck);
    }
    // Lets the layout tweens finish and the drawing pass see the cards where they rest.
    void Settle() { Seconds(0.7f); }

    std::vector<CardFormatter*> Views() const { return hand->CardViews(); }
    static CardDraggable* Drag(CardFormatter* view) { return view->Draggable(); }
    // The centre of a card on the screen, as the last drawing pass placed it.
    static engine::Vec2 ScreenCentre(CardFormatter* view)
    {
        return view->gameObject()->Find("Hit Area")->transform().rect()->ScreenCenter();
    }

    using K = engine::Input::Event::Kind;
    void Move(engine::Vec2 p)
    {
        engine::Input::Push({K::Move, p});
        Frames(1);
    }
    void Press(engine::Vec2 p, engine::PointerButton b = engine::PointerButton::Left)
    {
        engine::Input::Push({K::Down, p, b});
        Frames(1);
    }
    void Release(engine::Vec2 p, engine::PointerButton b = engine::PointerButton::Left)
    {
        engine::Input::Push({K::Move, p});
        engine::Input::Push({K::Up, p, b});
        Frames(1);
    }
};

} // namespace hand_test
