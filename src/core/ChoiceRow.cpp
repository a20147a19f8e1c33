#include "core/ChoiceRow.h"

namespace Quorvane::Core {

namespace {
// The chosen option reads as a pressed, dark button with light text; the others as every button.
constexpr engine::Color ChosenTint{0.55f, 0.3f, 0.4f, 1.f};
constexpr engine::Color ChosenText{1.f, 0.953f, 0.886f, 1.f}; // cream
constexpr engine::Color OfferedText{0.231f, 0.122f, 0.169f, 1.f}; // ink
} // namespace

void ChoiceRow::Choose(int index)
{
    _links.Choose(index);
    Refresh();
}

void ChoiceRow::Refresh()
{
    const int chosen = _links.Chosen();
    for (size_t i = 0; i < _links.Buttons.size(); ++i) {
        engine::Image* image = _links.Buttons[i].Get();
        const bool isChosen = static_cast<int>(i) == chosen;
        image->color = isChosen ? ChosenTint : engine::Color::White();
        if (auto* label = image->gameObject()->GetComponentInChildren<engine::Label>())
            label->color = isChosen ? ChosenText : OfferedText;
    }
}

} // namespace Quorvane::Core
