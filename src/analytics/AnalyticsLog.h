// The device's own analytics log: every report, one JSON object a line, in analytics.jsonl in the
// data folder. It never leaves the device; the run history screen is built from it.
//
// A line is {"t": seconds since 1970, "kind": ..., "event": name, ...}: events carry their
// parameters in order under "params" ("User" left out: the file never leaves the one device).
// The file is kept small by folding: every finished run becomes one "Run" line with what the
// history shows, runs beyond the last KeptRuns are added into one "Lifetime" line, and what the
// run under way has gathered so far into one "Open" line, so a folded file holds a few dozen
// short lines whatever was played. Folding rewrites the file atomically (a crash leaves the old or
// the new file); it happens when a run ends or a launch first writes with the file grown past
// CompactAbove, and before any line that would take it past MaxBytes.
//
// Appending never waits for the disk (a line is one write, no fsync) and never touches the
// preference store, so the run's saves cost what they did. A kill may tear the last line: reading
// skips a line that is not a whole event, and the next launch starts its first line afresh.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quorvane {

struct AnalyticsReport;

// What a turn of the run under way has added since it was stored: a fight resumed at that turn's
// start plays it again, so it is taken back then.
struct TurnTally {
    int Day = 0, Turn = 0;
    std::map<std::string, int> Cards, Demons;
    bool operator==(const TurnTally&) const = default;
};

// One finished run as the history lists it.
struct RunRecord {
    std::int64_t Started = 0, Ended = 0; // seconds since 1970, UTC; Started 0: not known
    std::string Result;                  // "Won", "Lost" or "Abandoned"
    std::string Difficulty;              // "easy", "medium" or "hard"
    int Day = 0;
    int ManaUsed = 0, CardsUsed = 0, Turns = 0;
    int Duration = 0; // seconds spent in fights
    std::vector<std::string> Deck;
    std::map<std::string, int> Demons;      // demon → times summoned
    std::map<std::string, int> CardsPlayed; // card → times played
    // The run under way only: its last stored turns (a resume goes back at most one turn past the
    // newest, when that one had not reached the disk), oldest first.
    std::vector<TurnTally> RecentTurns;
    static constexpr std::size_t KeptTurns = 2;
    bool Won() const { return Result == "Won"; }
    // The end screen's final score: mana + cards + turns, lower is better.
    int Score() const;
    // The fields as the folded log keeps them (and the state dump shows them).
    nlohmann::ordered_json ToJson() const;
};

// Counts over many runs.
struct LifetimeTotals {
    int Runs = 0, Won = 0, Lost = 0, Abandoned = 0;
    std::map<std::string, int> WinsByDifficulty;
    // Of won runs, lowest is best; -1 while none.
    int BestScore = -1, FewestMana = -1, FewestCards = -1, FewestTurns = -1;
    std::map<std::string, int> CardsPlayed;

    void Add(const RunRecord& run);
    void Add(const LifetimeTotals& other);
    // The most played cards, most first (ties by name), at most `count`.
    std::vector<std::pair<std::string, int>> MostPlayed(std::size_t count) const;
    // The fields as the folded log keeps them (and the state dump shows them).
    nlohmann::ordered_json ToJson() const;
};

struct RunHistory {
    std::vector<RunRecord> Runs; // oldest first
    LifetimeTotals Folded;       // runs no longer listed
    RunRecord Open;       // what the run under way has gathered (Started 0: nothing yet)
    int SkippedLines = 0; // torn or damaged lines passed over

    LifetimeTotals Lifetime() const;
    // Reads a log's text; never fails: what cannot be read is counted in SkippedLines.
    static RunHistory Parse(const std::string& text);
    // The folded text: a "Lifetime" line, a "Run" line for each of the last `keptRuns` runs (older
    // ones go into the lifetime line), then the "Open" line of the run under way.
    std::string FoldedText(std::size_t keptRuns, std::int64_t now) const;
};

class AnalyticsLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::size_t MaxBytes = std::size_t(256) << 10;
    static constexpr std::size_t CompactAbove = std::size_t(64) << 10;
    static constexpr std::size_t KeptRuns = 50;

    // Appends the report to the log of the preference store's data folder; nothing while the store
    // is closed. Never throws; a failure is one warning a launch.
    static void Write(const AnalyticsReport& report);
    // The report's line (with its newline) as Write appends it.
    static std::string LineOf(const AnalyticsReport& report, std::int64_t time);
    // The history in `dataDir`'s log (empty when there is none or it cannot be read).
    static RunHistory Read(const std::string& dataDir);
    // Folds the log of `dataDir` now. False (the file untouched) when it could not be rewritten.
    static bool Compact(const std::string& dataDir);
    static std::string PathIn(const std::string& dataDir);
    // Forgets what it knows of the open log (its size, its folder), as after a restart. For tests.
    static void Forget();
};

} // namespace Quorvane
