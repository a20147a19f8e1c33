// The calendar of the run: the days already fought show their beaten clients, today's client is
// revealed, the days to come stay hidden. At the start of a run it first offers the opening pose-card
// choice (from the second run on), or on the very first run opens the pose cards to the drafts.
#pragma once
#include <vector>

#include "combat/characters/EnemyScriptable.h"
#include "engine/core/GameObject.h"

namespace engine {
class Canvas;
}

namespace Quorvane::Progression {
class ProgressionSystem;
}

namespace Quorvane::Progression::Calendar {

class CalendarOption;

class CalendarManager : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::GameObject> GoToWork;
        std::vector<engine::Ref<CalendarOption>> Options; // the days, Monday first
        engine::Ref<engine::Canvas> PoseDraft;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("GoToWork", _links.GoToWork).RequireEach("Options", _links.Options).Require("PoseDraft", _links.PoseDraft);
    }

    using EnemyPtr = Quorvane::Combat::CharacterSystem::EnemyPtr;

    // Runs the opening: the pose-card choice when one is due, then the days.
    void Start() override;

    // The go-to-work button's action.
    void GoToWork();
    // Shows or hides the opening pose-card choice.
    void DisplayPoseDraft(bool shouldDisplay);

    // True once the days are laid out and the go-to-work button is shown.
    bool IsReady() const { return _ready; }
    float Delay() const { return _delay; }
    const std::vector<engine::Ref<CalendarOption>>& Options() const { return _links.Options; }

private:
    Links _links;
    engine::Routine Opening();
    void LayOutDays();

    engine::Ref<ProgressionSystem> _progression;
    // Today's client is revealed after the beaten mark of the day before has begun to show.
    float _delay = 1.25f;
    std::vector<EnemyPtr> _enemies;
    bool _ready = false;
};

} // namespace Quorvane::Progression::Calendar
