// A tap-twice-to-play card: the first SelectCard picks the card, the second plays it. Nothing in the
// fight uses it (the hand plays through CardDraggable); it suits a view bound to a button.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Quorvane::Combat::CharacterSystem {
class TargetingSystem;
}

namespace Quorvane::Deck::Card {

class CardInteraction : public engine::Component, public engine::IPointerExitHandler {
public:
    void Start() override;
    void SelectCard();
    // The pointer leaving the card puts it back where it started.
    void OnPointerExit(engine::PointerEventData& eventData) override;

    bool IsClicked() const { return _isClicked; }

private:
    engine::Vec3 _position{0, 0, 0};
    bool _isClicked = false;
    engine::Ref<Combat::CharacterSystem::TargetingSystem> _targetingSystem;
};

} // namespace Quorvane::Deck::Card
