// The guard badge's explanation.
#pragma once
#include <string>

#include "combat_ui/ATooltip.h"

namespace Quorvane {

class GuardTooltip : public Combat::UI::ATooltip {
public:
    void SetHoverText() override;

private:
    std::string _tooltip = "<b>Guard X:</b> Prevent the next X damage taken this turn";
};

} // namespace Quorvane
