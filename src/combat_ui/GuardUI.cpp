#include "combat_ui/GuardUI.h"

#include <string>

#include "engine/ui/UI.h"

namespace Quorvane::Combat::CharacterSystem {

void GuardUI::UpdateDefense(int currentDefense)
{
    _shown = currentDefense;
    if (auto* badge = _badge.Get()) badge->SetActive(currentDefense != 0);
    if (auto* number = _number.Get()) number->text = std::to_string(currentDefense);
}

} // namespace Quorvane::Combat::CharacterSystem
