// One offered card of a draft, and the enlarged view in which a chosen card waits for its
// confirmation. Its button becomes usable only after the offer's delay (in real time), so a tap
// meant for the fight cannot pick a card the player has not seen. (Plain for now: without a card
// view it shows the card's name, cost and text itself; the initial pose-card draft of the calendar
// joins with the calendar's own work.)
#pragma once
#include "cards/CardScriptable.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Label;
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
    // The plain view, used while no card view is wired.
    engine::Ref<engine::Label> _nameText;
    engine::Ref<engine::Label> _costText;
    engine::Ref<engine::Label> _descriptionText;
    bool _confirmed = false;
};

} // namespace Quorvane::Progression
