/*
 * Plays a card on every second SelectCard call: the first sets a flag, the next clears it and
 * hands the CardFormatter to the TargetingSystem looked up in Start.
 */
#include "hand/CardInteraction.h"

#include "combat/characters/TargetingSystem.h"
#include "hand/CardFormatter.h"

namespace Quorvane::Deck::Card {

void CardInteraction::Start()
{
    _targetingSystem = engine::FindObjectOfType<Combat::CharacterSystem::TargetingSystem>();
    _position = transform().localPosition;
    _isClicked = false;
}

void CardInteraction::SelectCard()
{
    if (!_isClicked) {
        _isClicked = true;
        return;
    }
    _isClicked = false;
    if (auto* targeting = _targetingSystem.Get()) targeting->PlayCard(GetComponent<CardFormatter>());
}

// Only the position is restored; a first click still counts.
void CardInteraction::OnPointerExit(engine::PointerEventData&) { transform().localPosition = _position; }

} // namespace Quorvane::Deck::Card
