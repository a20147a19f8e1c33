// Reports of what players do, handed to the analytics client. Reporting never changes the game.
//
// Every custom event carries "User" (the device model, " - ", the device's identifier) first and then
// its own parameters in a fixed order; integers travel as 64-bit integers, flags as booleans. An
// event is named after the operation that reports it, so renaming an operation renames its event.
//
// The client here is ours: it keeps the latest reports in memory (tests and tools read them),
// forwards each one to a listener when one is installed (a real analytics service plugs in there)
// and writes it to the device's own analytics log (AnalyticsLog), which the run history reads.
//
// Local events feed only that history: what a service was never promised (the cards played, the
// demons summoned, how a run ended and with which deck). They carry "User" first like the others,
// keep fixed keys of their own, and a service listener should pass them by.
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
    enum class Kind { Custom, ProgressionStart, ProgressionComplete, Local };
    Kind Type = Kind::Custom;
    std::string Name;
    // Custom and local events: "User" first, then the event's own parameters in order.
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
    static void LocalEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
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

    // ---- local events, for the run history alone ----------------------------------------------------

    // "easy", "medium" or "hard" for the run record's 0, 1, 2 (anything else: "hard").
    static const char* DifficultyName(int difficulty);
    // "Card": the card's name; once for each target the played card resolves on, as the run's count
    // of cards used goes.
    static void CardPlayed(const std::string& CardName);
    // "Demon": "Style", "Lush" or "Dye"; the unsummon reports nothing.
    static void DemonSummoned(Quorvane::Deck::Card::EffectType summon);
    // How a run left the game, reported where its lifetime counter is raised. "Result": "Won",
    // "Lost" or "Abandoned"; "Difficulty"; "Day": the day reached; "Mana Used", "Cards Used",
    // "Turns", "Duration" (seconds in fights); "Deck": the card names of the final deck, one a line.
    struct RunOutcome {
        std::string Result;
        int Difficulty = 0;
        int Day = 0;
        int ManaUsed = 0, CardsUsed = 0, Turns = 0, Duration = 0;
        std::vector<std::string> Deck;
    };
    static void RunEnded(const RunOutcome& run);
    // "Day", "Turn": a turn's start was stored, so a fight resumed there plays what follows again.
    static void TurnStored(int day, int turn);
    // "Day", "Turn": the fight goes on at that stored turn's start; the cards played and demons
    // summoned since it began are played again, and the history counts them once.
    static void FightResumed(int day, int turn);
};

} // namespace Quorvane
