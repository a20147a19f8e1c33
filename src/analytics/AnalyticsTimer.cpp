/*
 * Keeps one start time per timer kind in a shared map: starting writes an entry, ending erases it
 * and returns the difference, so a timer runs exactly while it has an entry.
 */
#include "analytics/AnalyticsTimer.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Quorvane::Util {

namespace {
std::map<Timers, float>& ActiveTimers()
{
    static std::map<Timers, float> timers;
    return timers;
}
} // namespace

void AnalyticsTimer::StartTimer(Timers timer) { StartTimer(timer, engine::Time::GameTime()); }

void AnalyticsTimer::StartTimer(Timers timer, float StartTime) { ActiveTimers()[timer] = StartTime; }

int AnalyticsTimer::EndTimer(Timers timer)
{
    const float now = engine::Time::GameTime();
    auto& timers = ActiveTimers();
    auto it = timers.find(timer);
    if (it == timers.end()) {
        engine::Log::Error("AnalyticsTimer: timer " + std::to_string(static_cast<int>(timer)) +
                           " was ended without being started");
        return 0;
    }
    const float start = it->second;
    timers.erase(it);
    // A start at 3.2 and an end at 12.9 give 9.7, returned as 9. With the entry erased, ending
    // again logs the error and returns 0.
    return static_cast<int>(now - start);
}

float AnalyticsTimer::Elapsed(Timers timer)
{
    auto& timers = ActiveTimers();
    auto it = timers.find(timer);
    return it == timers.end() ? 0.f : engine::Time::GameTime() - it->second;
}

bool AnalyticsTimer::IsRunning(Timers timer) { return ActiveTimers().count(timer) != 0; }

} // namespace Quorvane::Util
