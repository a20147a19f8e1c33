/*
 * Shows one day's state by changing its picture and question mark, at once or in a delayed fade.
 * The enemy has to be set first, because both thumbnails come from it. Revealing changes only
 * colours, while completing swaps the sprite.
 */
#include "progression/calendar/CalendarOption.h"

#include "core/GameManager.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"

namespace Quorvane::Progression::Calendar {

namespace {
// Fades a graphic's alpha to `alpha` over the reveal time, after `delay` seconds.
void FadeAlpha(engine::Graphic* graphic, float alpha, float delay)
{
    if (!graphic) return;
    // In-quad starts slowly: 0.75 s into a fade from 0 to 1 the alpha is 0.25, not 0.5.
    engine::Tween::To(
        graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, alpha,
        CalendarOption::RevealDuration)
        .SetEase(engine::Ease::InQuad)
        .SetDelay(delay);
}
} // namespace

void CalendarOption::Enemy(const EnemyPtr& enemy)
{
    _enemy = enemy;
    SetSprite();
}

void CalendarOption::ChooseEnemy()
{
    if (!_enemy) return;
    if (auto* game = Core::GameManager::Instance.Get()) game->BeginCombatRoutine();
}

void CalendarOption::EnableButton()
{
    _links.SelectionButton->interactable = true;
}

bool CalendarOption::IsButtonEnabled() const
{
    return _links.SelectionButton->interactable;
}

void CalendarOption::SetSprite()
{
    _links.Display->sprite = _enemy ? _enemy->EnemyThumbnail : nullptr;
}

void CalendarOption::RevealEnemyInstantaneous()
{
    _links.QuestionMark->color = engine::Color(0, 0, 0, 0);
    _links.Display->color = engine::Color(1, 1, 1, 1);
}

void CalendarOption::RevealEnemy(float delay)
{
    FadeAlpha(_links.QuestionMark.Get(), 0.f, delay);
    FadeAlpha(_links.Display.Get(), 1.f, delay);
}

// Alpha is left alone here, so the picture must already be revealed for the swap to be seen.
void CalendarOption::MarkCompletedInstantaneous()
{
    _links.Display->sprite = _enemy ? _enemy->EnemyBeatenThumbnail : nullptr;
}

void CalendarOption::MarkCompleted(float delay)
{
    engine::Image* display = _links.Display.Get();
    // Cleared before the swap, so the beaten picture fades in from nothing even if the thumbnail
    // was fully shown.
    display->color = engine::Color(1, 1, 1, 0);
    display->sprite = _enemy ? _enemy->EnemyBeatenThumbnail : nullptr;
    FadeAlpha(display, 1.f, delay);
}

} // namespace Quorvane::Progression::Calendar
