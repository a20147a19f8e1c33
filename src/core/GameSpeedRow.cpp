#include "core/GameSpeedRow.h"

#include "core/GamePace.h"

namespace Quorvane::Core {

namespace {
// The chosen speed reads as a pressed, dark button with light text; the others as every button.
constexpr engine::Color ChosenTint{0.55f, 0.3f, 0.4f, 1.f};
constexpr engine::Color ChosenText{1.f, 0.953f, 0.886f, 1.f}; // cream
constexpr engine::Color OfferedText{0.231f, 0.122f, 0.169f, 1.f}; // ink
} // namespace

void GameSpeedRow::Choose(int speed)
{
    if (auto* pace = GamePace::Instance.Get()) pace->SetSpeed(speed);
    Refresh();
}

void GameSpeedRow::Refresh()
{
    const int speed = GamePace::Instance ? GamePace::Instance->Speed() : 1;
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (auto* image = _buttons[i].Get()) {
            const bool chosen = static_cast<int>(i) + 1 == speed;
            image->color = chosen ? ChosenTint : engine::Color::White();
            if (auto* label = image->gameObject()->GetComponentInChildren<engine::Label>())
                label->color = chosen ? ChosenText : OfferedText;
        }
}

} // namespace Quorvane::Core
