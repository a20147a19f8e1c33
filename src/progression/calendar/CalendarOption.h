// One day of the calendar: the enemy's picture behind a question mark until the day is revealed, the
// beaten picture once the day is won, and the button that starts the day's fight.
#pragma once
#include "combat/characters/EnemyScriptable.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Graphic;
class Image;
} // namespace engine

namespace Quorvane::Progression::Calendar {

class CalendarOption : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Image> Display;
        engine::Ref<engine::Graphic> QuestionMark;
        engine::Ref<engine::Button> SelectionButton;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Display", _links.Display)
            .Require("QuestionMark", _links.QuestionMark)
            .Require("SelectionButton", _links.SelectionButton);
    }

    using EnemyPtr = Quorvane::Combat::CharacterSystem::EnemyPtr;

    static constexpr float RevealDuration = 1.5f;

    const EnemyPtr& Enemy() const { return _enemy; }
    // Stores the enemy and shows its thumbnail.
    void Enemy(const EnemyPtr& enemy);

    // The day's button action: a day with an enemy starts the run's current fight.
    void ChooseEnemy();
    void EnableButton();
    // The picture shows the enemy's thumbnail.
    void SetSprite();

    // The question mark goes and the picture shows, at once.
    void RevealEnemyInstantaneous();
    // After `delay` seconds the question mark fades out and the picture in, over 1.5 s (in-quad).
    void RevealEnemy(float delay);
    // The picture shows the beaten thumbnail, at once.
    void MarkCompletedInstantaneous();
    // The beaten thumbnail fades in from transparent after `delay` seconds, over 1.5 s (in-quad).
    void MarkCompleted(float delay);

    bool IsButtonEnabled() const;

private:
    Links _links;
    // Any graphic will do: the scenes use a big "?" in the day's window.
    EnemyPtr _enemy;
};

} // namespace Quorvane::Progression::Calendar
