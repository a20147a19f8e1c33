#include "hand/DisplayDeckManager.h"

namespace Quorvane {

void DisplayDeckManager::Awake()
{
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void DisplayDeckManager::DisplayButtonActive(bool active)
{
    if (_displayButton) _displayButton->SetActive(active);
}

bool DisplayDeckManager::IsButtonActive() const { return _displayButton && _displayButton->activeSelf(); }

void DisplayDeckManager::HideDeck()
{
    if (_deckWindow) _deckWindow->SetActive(false);
}

void DisplayDeckManager::SetAvailableDeck(const std::vector<Deck::Card::CardPtr>& cards) { _availableDeck = cards; }

} // namespace Quorvane
