// A card in the hand under the finger or the mouse: hovering lifts it to the front, enlarges it and
// shows its keyword pop-ups; pressing picks it up and holds it beside the finger (on the side the
// right-hand setting chooses, so the hand does not cover it); dragging it above the play line shrinks
// it to say "this will be played"; releasing it there plays it when the player can pay for it and
// flashes the mana gauge otherwise; releasing it lower sends it back into the fan.
//
// Positions are in the hand's own space (the card's parent): the pointer is brought into it, and the
// held offset is in its units.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Quorvane::Deck::Card {
class CardFormatter;
class HandManager;
} // namespace Quorvane::Deck::Card
namespace Quorvane::Combat::CharacterSystem {
class TargetingSystem;
}

namespace Quorvane {

class CardDraggable : public engine::Component,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    CardDraggable();

    // The play line sits at this share of the screen height, counted from the bottom.
    static constexpr float PlayLineShare = 0.35f;
    // A hovered card is this much larger than a resting one.
    static constexpr float HoverScaleFactor = 1.2f;

    // The resting scale of every card, fixed from the screen by the first card of the process.
    static inline float OriginalScale = 1.f;
    // (screen width × height) / (base height × base width), clamped to [0.8, 1.2].
    static float RestingScaleFor(engine::Vec2 screenPixels, float baseWidth = 2048.f, float baseHeight = 1536.f);
    // The screen the resting scale and the fan's spacing are measured on. A screen narrower than
    // 16:9 counts as 1536 pixels high, the 4:3 height those numbers were made for, so that it lays
    // its hand out alike at any pixel count and never wider than a 4:3 one: a 1024 × 768 screen
    // fanned the cards so tightly that only the last was readable, a 2732 × 2048 one, a 16:10 or a
    // 3:2 one so widely that the first lay on the discard pile's button. A wider one less than 1080
    // pixels high counts as 1080 high (a 1280 × 720 screen fanned its cards over each other's names);
    // others count as they are.
    static engine::Vec2 LayoutSize(engine::Vec2 screenPixels);

    void Awake() override;
    void Start() override;
    // A card held when the hand hides goes back to the hand: its release must never play it.
    void OnDisable() override;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Initialize(Deck::Card::HandManager* handManager);
    void SetUnselected() { _isSelected = false; }
    // The home in the fan; only x and y of the position are kept.
    void SetHomePos(engine::Vec3 pos, float rotation);
    // The held card's place relative to the pointer: as set for the right hand, mirrored for the left.
    engine::Vec2 HandedHeldOffset() const;
    // Screen y in pixels from the bottom; the play zone starts strictly above the play line.
    bool IsInUpperScreen(float pos) const { return pos > _upperScreenRegion; }

    bool IsSelected() const { return _isSelected; }
    bool IsHovered() const { return _isHovered; }
    bool IsOverPlayZone() const { return _topHalf; }
    engine::Vec2 HomePosition() const { return _originalPos; }
    float HomeRotation() const { return _originalRot; }
    float HoveredScale() const { return _hoveredScale; }
    float SelectedScale() const { return _selectedScale; }
    float ToPlayScale() const { return _toPlayScale; }
    float PlayLine() const { return _upperScreenRegion; }
    // A held card is drawn over every widget of the fight, so neither the bars nor the buttons hide it;
    // the close-up of a resting finger lays it back under its dimmed screen while it shows.
    void DrawAboveWidgets(bool above);

private:
    void Hover();
    void Dehover();
    // The pointer's screen position in the space the card is placed in.
    engine::Vec2 PointerPoint(engine::Vec2 screen) const;
    void TweenPosition(engine::Vec2 target, float duration);
    void TweenScale(float scale, float duration);
    void TweenRotation(float degrees, float duration);
    void StopTweens();
    Combat::CharacterSystem::TargetingSystem* Targeting();

    engine::Ref<Deck::Card::HandManager> _handManager;
    engine::Ref<Deck::Card::CardFormatter> _cardFormatter;
    bool _isSelected = false;
    bool _isHovered = false;
    engine::Vec2 _originalPos{0, 0};
    float _originalRot = 0.f;
    float _hoveredScale = 1.f;
    float _hovScaleMult = HoverScaleFactor;
    float _selectedScale = 1.f;
    float _selScaleMult = 2.f;
    float _toPlayScale = 1.f;
    const float _toPlayScaleMult = 0.5f;
    bool _topHalf = false;
    engine::Vec2 _rightHandHeldOffset{-20.f, 23.f};
    const float _upperScreenRegion;
    float _baseScreenHeight = 1536.f;
    float _baseScreenWidth = 2048.f;
    engine::Ref<Combat::CharacterSystem::TargetingSystem> _targetingSystem;
};

} // namespace Quorvane
