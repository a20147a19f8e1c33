/*
 * Fills and toggles one pop-up that several widgets share, remembering the last one to call
 * ShowFor as its owner.
 */
#include "combat_ui/HoverTooltip.h"

#include "cards/Glossary.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

std::string HoverTooltip::GetStringByEffectType(Quorvane::Deck::Card::EffectType type) { return GlossaryText(type); }

bool HoverTooltip::UpdateTooltipText(const std::string& Tooltip)
{
    // Compares at most the first three characters, so a shorter or empty text counts as different
    // and is shown.
    if (Tooltip.compare(0, 3, "DEV") == 0) return false;
    if (auto* label = _links.Text.Get()) label->text = Tooltip;
    return true;
}

std::string HoverTooltip::Text() const
{
    const auto* label = _links.Text.Get();
    return label ? label->text : std::string();
}

void HoverTooltip::ShowFor(const engine::Object* owner)
{
    _owner = owner;
    gameObject()->SetActive(true);
}

void HoverTooltip::HideFor(const engine::Object* owner)
{
    // If A shows the pop-up and then B does, A's late leave stops here instead of closing it under
    // B.
    if (owner != _owner) return;
    _owner = nullptr;
    gameObject()->SetActive(false);
}

bool HoverTooltip::IsShown() const { return gameObject()->activeInHierarchy(); }

} // namespace Quorvane::Combat::UI
