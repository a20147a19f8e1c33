// Reports of game events to the analytics service.
//
// Only the reports the combat rules already make are declared, and they do nothing yet: the event
// building (user identity, parameters in order) and the hand-over to the analytics client come with
// the analytics work. Callers already call them where the game reports.
#pragma once
#include "cards/EffectType.h"

namespace Quorvane {

class AnalyticsEvents {
public:
    // A minigame result, reported whenever the player's summon changes (also back to none).
    // Does nothing yet.
    static void MinigameOccured(Quorvane::Deck::Card::EffectType summon, int score);
};

} // namespace Quorvane
