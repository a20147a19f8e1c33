// Our editor for the hand: the card view template ("Card"), its keyword pop-up, the card frame holder
// and the hand object of the combat scene.
//
// Sizes, so that the layout reads the same on every screen:
// - A card is drawn on a world canvas of 500 × 700 canvas units (the frame pictures' own size).
// - The hand object carries a scale of world units per hand unit (set by its anchor, about
//   HandUnit); the hand's layout numbers (card gap, held offset) are in hand units, so they grow and
//   shrink with the cards. At scale 1 in the hand a card is CardWidthInHand hand units wide.
// - Text sizes are canvas units; at the resting scale on a 1080-pixel-high screen a canvas unit is
//   about 0.45 pixel (name 76 → 34 px, description 41 → 18 px, cost 68 → 31 px).
//
// How the combat scene builder uses it:
//     auto* hand = HandBuilder::BuildHand(sceneRoot, targeting, endTurnButton)->GetComponent<HandManager>();
//     player->Wire({..., .Hand = hand, ...});
//     targeting->Wire({.Hand = hand, .Flight = ...});
// The player's Initialize then makes the fight's deck (through the hand), and the turn loop's
// upkeep calls HandManager::NewTurn.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
}
namespace engine {
class RectTransform;
}
namespace Quorvane::Combat::CharacterSystem {
class TargetingSystem;
}
namespace Quorvane {
class CardDraggable;
}
namespace Quorvane::Deck::Card {
class CardFormatter;
}

namespace Quorvane::Scenes {

class HandBuilder {
public:
    static constexpr engine::Vec2 CardCanvasSize{500.f, 700.f};
    static constexpr float CardWidthInHand = 32.5f;
    static constexpr float CanvasUnitInCard = CardWidthInHand / CardCanvasSize.x;
    static constexpr float HandUnit = 0.1f;

    // What a card view is made of, for builders that show it elsewhere (scaled, only looked at, its
    // pop-ups on the other side).
    struct CardParts {
        engine::GameObject* Root = nullptr;
        engine::GameObject* Canvas = nullptr; // the card's own world canvas, CardCanvasSize big
        engine::GameObject* CostGem = nullptr;
        engine::RectTransform* KeywordGroup = nullptr;
        Deck::Card::CardFormatter* Formatter = nullptr;
        CardDraggable* Draggable = nullptr;
    };
    // Fills `card` with the card view: frame, cost gem, name, picture, description, keyword pop-up
    // group, pointer behaviour.
    static CardParts BuildCard(engine::GameObject& card);
    // BuildCard as a template, registered with engine::Resources as "Card" by RegisterTemplates.
    static engine::Template CardTemplate();
    // One keyword pop-up (a HoverTooltip with its label).
    static engine::Template KeywordPopupTemplate();
    static void RegisterTemplates();

    // The shared holder of card frames and pose pictures, unless one already exists.
    static engine::GameObject* BuildCardDisplay(engine::GameObject* parent);

    // The hand object of a fight at the bottom centre of the screen, with its card template, its
    // resolution system and its end-turn button.
    // Also makes sure the card frames exist and the templates are registered.
    //
    // The hand is anchored (AnchorRect) by the room it takes: a resting or hovered card of a full
    // hand, leaning as the fan leans it, stays wholly below the play line on every screen from 4:3
    // to 21:9, so a card is never played by a plain tap. The hand rests with every card's texts on
    // the screen, the outer cards' too, whose lean lowers their description's outer corner; only the
    // bare frame below a description may sink under the edge, which leaves the cards as large as
    // they can be. The room is measured with the resting scale, so the anchor's scale undoes that
    // scale's growth with the pixel count and a card takes the same share of the screen's height
    // everywhere.
    static engine::GameObject* BuildHand(engine::GameObject* parent,
                                         Combat::CharacterSystem::TargetingSystem* targeting,
                                         engine::Button* endTurn);
    // The room the hand takes, in hand units at scale 1: how far its lowest text reaches below the
    // hand's line and how far a hovered card's top rises above it.
    struct Room {
        float Foot = 0, Top = 0;
    };
    static Room HandRoom(engine::Vec2 screenPixels);
    // How far below a resting card's middle its lowest text reaches, upright or leaning, in canvas units.
    static float RestingTextFoot();
    // Shares of the screen height kept clear between a hovered card's top and the play line, and
    // between the lowest text of the resting hand and the bottom edge.
    static constexpr float PlayLineClearance = 0.005f;
    static constexpr float BottomClearance = 0.004f;

    // The "combat" section of --dump-state (registered once; a later registration replaces it).
    static void RegisterCombatDump();
};

} // namespace Quorvane::Scenes
