// The deck viewer: the open-deck button and the sorted grid of the run's or the fight's cards.
// (Here: the button and the list it shows; the grid and removal mode follow with the viewer.)
#pragma once
#include <vector>

#include "cards/CardScriptable.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace Quorvane {

class DisplayDeckManager : public engine::Component {
    QV_WIRED
public:
    static inline engine::Ref<DisplayDeckManager> Instance;
    void Awake() override;

    void DisplayButtonActive(bool active);
    void HideDeck();
    void SetAvailableDeck(const std::vector<Deck::Card::CardPtr>& cards);

    bool IsButtonActive() const;
    const std::vector<Deck::Card::CardPtr>& AvailableDeck() const { return _availableDeck; }

private:
    engine::Ref<engine::GameObject> _displayButton;
    engine::Ref<engine::GameObject> _deckWindow;
    std::vector<Deck::Card::CardPtr> _availableDeck;
};

} // namespace Quorvane
