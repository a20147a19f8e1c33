#include "analytics/AnalyticsEvents.h"

namespace Quorvane {

// Placeholder that reports nothing until the analytics client is in.
void AnalyticsEvents::MinigameOccured(Quorvane::Deck::Card::EffectType, int) {}

} // namespace Quorvane
