// One day of the calendar: the enemy's picture behind a question mark until the day is revealed, the
// beaten picture once the day is won, and the button that starts the day's fight.
#pragma once
#include "combat/characters/EnemyScriptable.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Graphic;
class Image;
} // namespace engine
namespace Quorvane::Scenes {
class CalendarScene;
}

namespace Quorvane::Progression::Calendar {

class CalendarOption : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CalendarScene;

public:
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
    engine::Ref<engine::Image> _display;
    // Any graphic will do: the scenes use a big "?" in the day's window.
    engine::Ref<engine::Graphic> _questionMark;
    engine::Ref<engine::Button> _selectionButton;
    EnemyPtr _enemy;
};

} // namespace Quorvane::Progression::Calendar
