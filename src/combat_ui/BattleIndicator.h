// One badge (guard, or a status) and the ways it animates: popping in and out, hiding, glowing.
// A copy shares the badge's parts, so the operations take it by value.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}
namespace Quorvane {
class TextValueChanger;
}

namespace Quorvane::Combat::UI {

struct BattleIndicator {
    engine::Ref<engine::GameObject> StatusIndicator; // the badge's root; active while shown
    engine::Ref<engine::Image> BackgroundGlow;
    engine::Ref<engine::Image> Image; // its colour also tints the badge's floating numbers
    engine::Ref<TextValueChanger> ValueText;

    // Shows the number (reset to 0) and scales the badge in (appear) or out over 0.5 s; a badge
    // that has scaled out hides.
    static void PopIndicator(BattleIndicator indicator, bool appear);
    static void HideIndicator(BattleIndicator indicator);
    // Waits `seconds` of game time, then pops the badge out, but only if its number is still 0:
    // a value that came back in the meantime keeps its badge.
    static engine::Routine PopIndicatorDisappearAfterSeconds(BattleIndicator indicator, float seconds);
    // Three pulses of the glow behind the badge, each from its colour at the start.
    static void IndicatorGlow(BattleIndicator indicator);

    bool IsShown() const;
    int Value() const;
};

} // namespace Quorvane::Combat::UI
