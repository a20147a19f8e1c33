/*
 * Starts the button's endless pulse by handing the linked canvas group to the combat glow.
 */
#include "menu/GoToWork.h"

#include "combat_ui/ButtonGlow.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"

namespace Quorvane {

void GoToWork::StartButtonGlow()
{
    Combat::UI::StartButtonGlow(_links.ButtonGlow.Get());
}

} // namespace Quorvane
