// Our editor for the hand: the card view template ("Card"), its keyword pop-up, the card frame holder
// and the hand object of the combat scene.
//
// Sizes, so that the layout reads the same on every screen:
// - A card is drawn on a world canvas of 500 × 700 canvas units (the frame pictures' own size).
// - The hand object carries a scale of HandUnit world units per hand unit; the hand's layout numbers
//   (card gap, held offset) are in hand units. At scale 1 in the hand a card is CardWidthInHand hand
//   units wide, so at the resting scale of a 1920 × 1080 screen (0.8) it is 2.6 world units wide.
// - Text sizes are canvas units; at the resting scale on a 1080-pixel-high screen a canvas unit is
//   about half a pixel (name 47 → 24 px, description 37 → 19 px, cost 62 → 32 px).
//
// How the combat scene builder uses it:
//     auto* hand = HandBuilder::BuildHand(sceneRoot, targeting, endTurnButton);
//     player->SetHandManager(hand->GetComponent<HandManager>());
//     targeting->SetHandManager(hand->GetComponent<HandManager>());
// The player's Initialize then makes the fight's deck (through the hand), and the turn loop's
// upkeep calls HandManager::NewTurn.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
}
namespace Quorvane::Combat::CharacterSystem {
class TargetingSystem;
}

namespace Quorvane::Scenes {

class HandBuilder {
public:
    static constexpr engine::Vec2 CardCanvasSize{500.f, 700.f};
    static constexpr float CardWidthInHand = 32.5f;
    static constexpr float CanvasUnitInCard = CardWidthInHand / CardCanvasSize.x;
    static constexpr float HandUnit = 0.1f;

    // The card view: frame, cost gem, name, picture, description, keyword pop-up group, pointer
    // behaviour. Registered with engine::Resources as "Card" by RegisterTemplates.
    static engine::Template CardTemplate();
    // One keyword pop-up (a HoverTooltip with its label).
    static engine::Template KeywordPopupTemplate();
    static void RegisterTemplates();

    // The shared holder of card frames and pose pictures, unless one already exists.
    static engine::GameObject* BuildCardDisplay(engine::GameObject* parent);

    // The hand object of a fight at the bottom centre of the screen, with its card template, its
    // resolution system and its end-turn button (either may be null until the scene has them).
    // Also makes sure the card frames exist and the templates are registered.
    static engine::GameObject* BuildHand(engine::GameObject* parent,
                                         Combat::CharacterSystem::TargetingSystem* targeting,
                                         engine::Button* endTurn, float orthographicSize = 5.4f);
    // Where the hand sits: resting cards stand just above the bottom edge of the screen.
    static engine::Vec2 HandPosition(engine::Vec2 screenPixels, float orthographicSize);

    // The "combat" section of --dump-state (registered once; a later registration replaces it).
    static void RegisterCombatDump();
};

} // namespace Quorvane::Scenes
