// One offered card of a draft, and the enlarged view in which a chosen card waits for its
// confirmation; the same component serves the preset cards of the calendar's opening pose-card
// choice, which also carry the new run's difficulty slider. An offer's button becomes usable only
// after the offer's delay (in real time), so a tap meant for the fight cannot pick a card the player
// has not seen.
#pragma once
#include <vector>

#include "cards/CardScriptable.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Slider;
} // namespace engine
namespace Quorvane::Deck::Card {
class CardFormatter;
}
namespace Quorvane::Scenes {
class CalendarScene;
class CombatScene;
} // namespace Quorvane::Scenes
namespace Quorvane::Progression::Calendar {
class CalendarManager;
}

namespace Quorvane::Progression {

class DraftManager;
class ProgressionSystem;

class DraftCard : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;
    friend class ::Quorvane::Scenes::CalendarScene;

public:
    using CardPtr = Quorvane::Deck::Card::CardPtr;

    void Start() override;

    // Offers a card; its button becomes usable after canSelectDelay seconds of real time.
    void SetCard(const CardPtr& card, DraftManager* draftManager, float canSelectDelay);

    // Button actions.
    void ChooseCard();       // the offered card: show it enlarged
    void DeselectSelected(); // the enlarged view's close button
    void AddCard();          // the enlarged view's confirm button
    // The opening pose-card choice's confirm button: the player takes this pose card, and the run
    // the slider's difficulty; the calendar then goes on.
    void ChooseInitialPoseCard();

    const CardPtr& Card() const { return _cardScriptable; }
    bool CanSelect() const;
    Quorvane::Deck::Card::CardFormatter* Formatter() const { return _cardFormatter.Get(); }

private:
    engine::Routine EnableSelectionAfter(float seconds);
    void Show();

    engine::Ref<ProgressionSystem> _progression;
    engine::Ref<DraftCard> _selectedCard;
    engine::Ref<engine::GameObject> _selectedCardParent;
    engine::Ref<engine::Slider> slideBar;
    CardPtr _cardScriptable;
    engine::Ref<Quorvane::Deck::Card::CardFormatter> _cardFormatter;
    engine::Ref<Calendar::CalendarManager> _calendarManager; // the opening pose-card choice only
    engine::Ref<engine::Button> _makeSelection;
    engine::Ref<DraftManager> _draftManager;
    // Parts of the card view that only a card with a cost has a use for (the cost gem): a special
    // reward shows without them.
    std::vector<engine::Ref<engine::GameObject>> _costParts;
    bool _offered = false; // the card came through SetCard, not from the editor
    bool _confirmed = false;
};

} // namespace Quorvane::Progression
