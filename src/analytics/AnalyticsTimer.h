// Durations for the analytics reports, on the game clock (it follows the game's time scale).
#pragma once

namespace Quorvane::Util {

enum class Timers : int {
    Combat = 0,
    Turn = 1,
    Draft = 2, // never started
};

class AnalyticsTimer {
public:
    // Starts now; a timer of the same kind that is still running starts over.
    static void StartTimer(Timers timer);
    static void StartTimer(Timers timer, float StartTime);
    // Whole seconds since the start, truncated toward zero; the timer stops. A timer that is not
    // running gives 0 and an error line.
    static int EndTimer(Timers timer);
    static bool IsRunning(Timers timer);
    // Seconds since the start of a running timer (0 for one that is not); it keeps running.
    static float Elapsed(Timers timer);
};

} // namespace Quorvane::Util
