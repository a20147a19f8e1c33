// Reports of what players do, handed to the analytics client. Reporting never changes the game.
//
// Every custom event carries "User" (the device model, " - ", the device's identifier) first and then
// its own parameters in a fixed order; integers travel as 64-bit integers, flags as booleans. An
// event is named after the operation that reports it, so renaming an operation renames its event.
//
// The client here is ours: it keeps the latest reports in memory (tests and tools read them) and
// forwards each one to a listener when one is installed. A real analytics service plugs in there.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cards/EffectType.h"

namespace Quorvane {

using AnalyticsValue = std::variant<std::string, std::int64_t, bool>;

struct AnalyticsParameter {
    std::string Key;
    AnalyticsValue Value;
};

struct AnalyticsReport {
    enum class Kind { Custom, ProgressionStart, ProgressionComplete };
    Kind Type = Kind::Custom;
    std::string Name;
    // Custom events: "User" first, then the event's own parameters in order.
    std::vector<AnalyticsParameter> Parameters;
    // Progression events only.
    std::int64_t Difficulty = 0; // start: the run's day travels here
    std::string Source;          // start: the user identity
    bool Success = false;        // complete
    std::int64_t Duration = 0;   // complete, seconds
    std::vector<std::pair<std::string, std::int64_t>> SpentResources; // complete

    // The parameter with this key, or nullptr.
    const AnalyticsValue* Find(const std::string& key) const;
};

class AnalyticsClient {
public:
    static constexpr size_t KeptReports = 256; // a long session must not grow without bound

    static void CustomEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
    static void ProgressionStart(const std::string& name, std::int64_t difficulty, const std::string& source);
    static void ProgressionComplete(const std::string& name, bool success, std::int64_t duration,
                                    std::vector<std::pair<std::string, std::int64_t>> spentResources);

    // Oldest first.
    static const std::deque<AnalyticsReport>& Reports();
    static void Clear();
    // Receives every report as it is made; an empty function removes the listener.
    static void SetListener(std::function<void(const AnalyticsReport&)> listener);
};

class AnalyticsEvents {
public:
    // The device model, " - ", and the device's identifier (made once at random and kept in the
    // preference store; never a hardware id).
    static std::string UserIdentity();

    // A start-of-progression event carrying the day (not the difficulty); no custom event.
    static void StartedCombat(int day);
    // `Enemy`: the asset name of the enemy definition. Followed by an end-of-progression event
    // named "CombatFinishedProgression".
    static void CombatFinished(int Day, const std::string& Enemy, int Duration, int Turns, bool Win, int Health);
    static void StartedNewRun();
    static void ContinuedRun();
    static void TriedAgain();
    static void FinishedRun(bool win, int duration, int turncount);
    static void AttemptedToPlayCardWithoutMana(const std::string& CardName, int ManaCost, int RemainingMana);
    static void TurnEnded(int Duration);
    // Reported whenever the player's summon changes, also back to none.
    static void MinigameOccured(Quorvane::Deck::Card::EffectType summon, int score);
    // "easy", "medium" or "hard".
    static void DifficultyChosen(const std::string& Difficulty);
    static void SummonCardDrafted(const std::string& CardName, bool WasFisrtDraft);
    static void CardDrafted(const std::string& CardName);
    static void SpecialRewardChosen(const std::string& Reward);
};

} // namespace Quorvane
