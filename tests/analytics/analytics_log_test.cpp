// The device's analytics log: reports become lines, lines become the run history, damage costs only
// the damaged lines, and folding keeps the file within its bound without losing a lifetime count.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../engine/TempDir.h"
#include "analytics/AnalyticsEvents.h"
#include "analytics/AnalyticsLog.h"
#include "engine/core/Log.h"
#include "engine/platform/DurableFile.h"
#include "engine/services/PrefsStore.h"

using Quorvane::AnalyticsClient;
using Quorvane::AnalyticsEvents;
using Quorvane::AnalyticsLog;
using Quorvane::RunHistory;
using Quorvane::Deck::Card::EffectType;

namespace {

// Plays reports through the static AnalyticsEvents calls, as a running game would, and checks both
// the raw bytes of the log file and the RunHistory parsed back from them. SetUp opens the
// preferences store on a fresh temporary directory, and the reports then land in the log file
// there. AnalyticsLog, AnalyticsClient and PrefsStore hold process-wide state, so SetUp and
// TearDown reset it around each test. A test that rewrites the file behind the log's back must
// call Forget before reporting again. Compact folds the file in place, and Read must give the same
// counts before and after it.
class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::PrefsStore::Open(_dir.Path());
        AnalyticsLog::Forget();
    }
    void TearDown() override
    {
        // The first test compares the file's line count with Reports().size(), so reports left
        // over from another test would upset that sum.
        AnalyticsClient::Clear();
        engine::PrefsStore::Close();
        AnalyticsLog::Forget();
    }
    // Reads in binary so that sizes and offsets match the bytes on disk; a file that does not
    // exist yet gives an empty string.
    std::string Text() const
    {
        std::ifstream f(_dir / AnalyticsLog::FileName, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Opening for output truncates, so the text replaces the whole log, and the temporary stream
    // closes at the end of the statement, before anything reads the file.
    void SetText(const std::string& text) const { std::ofstream(_dir / AnalyticsLog::FileName, std::ios::binary) << text; }
    // One run as the game reports it: a few plays, a demon, a draft, then its end.
    static void PlayRun(const std::string& result, int difficulty, std::vector<std::string> plays)
    {
        AnalyticsEvents::StartedNewRun();
        for (const auto& card : plays) AnalyticsEvents::CardPlayed(card);
        AnalyticsEvents::DemonSummoned(EffectType::Summon_Attack);
        AnalyticsEvents::DemonSummoned(EffectType::Summon_None); // the unsummon is no demon
        AnalyticsEvents::CardDrafted("Hairnet");
        AnalyticsEvents::TurnEnded(7);
        AnalyticsEvents::RunOutcome run;
        run.Result = result;
        run.Difficulty = difficulty;
        // Just a won run reaches day 5; "Lost" and "Abandoned" both end on day 2.
        run.Day = result == "Won" ? 5 : 2;
        run.ManaUsed = 40;
        // Taken from the plays so that the score follows them: with three plays it is 40 mana + 3
        // cards + 12 turns = 55.
        run.CardsUsed = static_cast<int>(plays.size());
        run.Turns = 12;
        run.Duration = 640;
        run.Deck = {"Snip", "Snip", "Cape On", "Hairnet"};
        AnalyticsEvents::RunEnded(run);
    }
    TempDir _dir;
};

} // namespace

// Two finished runs and one under way go through the file and back, checked first as raw JSON
// lines and then as parsed history.
TEST_F(AnalyticsLogTest, ReportsBecomeLinesThatReadBackAsTheRunsTheyTell)
{
    PlayRun("Won", 2, {"Snip", "Snip", "Cape On"});
    PlayRun("Lost", 0, {"Cape On"});
    AnalyticsEvents::StartedNewRun(); // the run under way is no entry yet
    AnalyticsEvents::CardPlayed("Tease");

    const std::string text = Text();
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // The parse throws on malformed text, which fails the test, so reaching the next line
        // already proves that this one is whole JSON.
        const auto j = nlohmann::json::parse(line);
        // Indexing a non-const object with a missing key yields null, so an absent field fails the
        // type check instead of throwing.
        EXPECT_TRUE(j["t"].is_number_integer()) << line;
        EXPECT_TRUE(j["event"].is_string()) << line;
        if (j.contains("params")) EXPECT_FALSE(j["params"].contains("User")) << "the file never leaves the device";
    }
    EXPECT_EQ(count, static_cast<int>(AnalyticsClient::Reports().size())) << "one line a report";

    const RunHistory h = AnalyticsLog::Read(_dir.Path());
    ASSERT_EQ(h.Runs.size(), 2u);
    const auto& won = h.Runs[0];
    EXPECT_EQ(won.Result, "Won");
    EXPECT_EQ(won.Difficulty, "hard");
    EXPECT_EQ(won.Day, 5);
    EXPECT_EQ(won.Score(), 40 + 3 + 12);
    EXPECT_EQ(won.Duration, 640);
    EXPECT_EQ(won.Deck, (std::vector<std::string>{"Snip", "Snip", "Cape On", "Hairnet"}));
    EXPECT_EQ(won.CardsPlayed, (std::map<std::string, int>{{"Snip", 2}, {"Cape On", 1}}));
    // Two demon reports went in, but Summon_None adds no entry, and Summon_Attack is listed under
    // the name "Style".
    EXPECT_EQ(won.Demons, (std::map<std::string, int>{{"Style", 1}}));
    EXPECT_GT(won.Started, 0);
    EXPECT_EQ(h.Runs[1].CardsPlayed, (std::map<std::string, int>{{"Cape On", 1}})) << "counts start afresh each run";
    EXPECT_EQ(h.Open.CardsPlayed, (std::map<std::string, int>{{"Tease", 1}}));
    EXPECT_GT(h.Open.Started, 0);
    EXPECT_EQ(h.SkippedLines, 0);

    const auto life = h.Lifetime();
    EXPECT_EQ(life.Runs, 2);
    EXPECT_EQ(life.Won, 1);
    EXPECT_EQ(life.Lost, 1);
    EXPECT_EQ(life.WinsByDifficulty, (std::map<std::string, int>{{"hard", 1}}));
    // The won run scores 55 and the lost one 40 + 1 + 12 = 53, so the best is the first.
    EXPECT_EQ(life.BestScore, 55);
    // Cape On has 1 + 1 plays and Snip has 2 + 0, a tie at 2, so this also pins which name comes
    // first when counts are equal.
    EXPECT_EQ(life.MostPlayed(1), (std::vector<std::pair<std::string, int>>{{"Cape On", 2}}));
}

// A fight resumed at a stored turn's start plays what followed it again: the history counts each
// play once, also when the log was folded in between, and when the newest turn never reached the
// store (the resume goes back one turn more) both turns come off.
TEST_F(AnalyticsLogTest, WhatAResumedTurnPlaysAgainIsCountedOnce)
{
    using Counts = std::map<std::string, int>;
    // A case is a small script: the loop below turns each step into one report or a fold, then
    // compares what is left of the open run.
    struct Case {
        const char* name;
        std::vector<std::string> steps; // "turn D T", "resume D T", "fold", a demon "*Name", or a card
        Counts cards, demons;
    };
    // In the first case the resume to 1 2 takes back that turn's Snip, Cape On and demon, leaving
    // the Snip of turn 1 1; the replayed Tease is then added. The fourth case shows that day and
    // turn must both match. In the last one, turns 1 2 and 1 3 have pushed 1 1 out of the kept
    // turns, so the resume finds nothing to undo and both cards stay.
    const Case cases[] = {
        {"resumed at the newest turn",
         {"turn 1 1", "Snip", "turn 1 2", "Snip", "Cape On", "*Summon_Attack", "resume 1 2", "turn 1 2", "Tease"},
         {{"Snip", 1}, {"Tease", 1}},
         {}},
        {"the newest turn never reached the store",
         {"turn 1 1", "Snip", "*Summon_Attack", "turn 1 2", "Cape On", "resume 1 1", "turn 1 1", "Tease"},
         {{"Tease", 1}},
         {}},
        {"folded while the game was down",
         {"turn 1 1", "Snip", "turn 1 2", "Cape On", "fold", "resume 1 2", "turn 1 2", "Snip"},
         {{"Snip", 2}},
         {}},
        {"the same turn of an earlier day stays",
         {"turn 1 1", "Snip", "*Summon_Attack", "turn 2 1", "Tease", "resume 2 1"},
         {{"Snip", 1}},
         {{"Style", 1}}},
        {"a turn no longer kept takes nothing back",
         {"turn 1 1", "Snip", "turn 1 2", "turn 1 3", "Tease", "resume 1 1"},
         {{"Snip", 1}, {"Tease", 1}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the file first, since runs left by the previous case would break the check for
        // exactly one finished run; Forget then makes the log drop what it remembered of the old
        // file.
        SetText("");
        AnalyticsLog::Forget();
        AnalyticsEvents::StartedNewRun();
        for (const std::string& step : c.steps) {
            int day = 0, turn = 0;
            // sscanf returns 2 only if the word and both numbers match, so card names fall through
            // to the last branch. So would a demon spelled in any way but "*Summon_Attack", which
            // would be counted as a card.
            if (std::sscanf(step.c_str(), "turn %d %d", &day, &turn) == 2)
                AnalyticsEvents::TurnStored(day, turn);
            else if (std::sscanf(step.c_str(), "resume %d %d", &day, &turn) == 2)
                AnalyticsEvents::FightResumed(day, turn);
            else if (step == "fold")
                ASSERT_TRUE(AnalyticsLog::Compact(_dir.Path()));
            else if (step == "*Summon_Attack")
                AnalyticsEvents::DemonSummoned(EffectType::Summon_Attack);
            else
                AnalyticsEvents::CardPlayed(step);
        }
        const RunHistory open = AnalyticsLog::Read(_dir.Path());
        EXPECT_EQ(open.Open.CardsPlayed, c.cards);
        EXPECT_EQ(open.Open.Demons, c.demons);
        EXPECT_EQ(open.SkippedLines, 0);

        AnalyticsEvents::RunOutcome run;
        run.Result = "Lost";
        AnalyticsEvents::RunEnded(run);
        // Folding after the end puts the finished run through its folded form too, so the counts
        // below must survive both the resume and the rewrite.
        ASSERT_TRUE(AnalyticsLog::Compact(_dir.Path()));
        const RunHistory ended = AnalyticsLog::Read(_dir.Path());
        ASSERT_EQ(ended.Runs.size(), 1u);
        EXPECT_EQ(ended.Runs[0].CardsPlayed, c.cards);
        EXPECT_TRUE(ended.Runs[0].RecentTurns.empty()) << "a finished run keeps no turns";
        EXPECT_EQ(Text().find("recentTurns"), std::string::npos);
    }
}

// Each kind of damage is parsed from text alone, without the log's own state; only the last part
// goes through the file.
TEST_F(AnalyticsLogTest, DamagedLinesAreSkippedAndEverythingAroundThemIsRead)
{
    PlayRun("Won", 1, {"Snip"});
    PlayRun("Lost", 1, {"Snip", "Tease"});
    const std::string whole = Text();
    // Searching on from the first RunEnded finds the second run's start; backing up to the newline
    // before it gives the offset where a whole line can be inserted.
    const size_t secondRun = whole.find("StartedNewRun", whole.find("RunEnded"));
    const size_t lineStart = whole.rfind('\n', secondRun) + 1;
    struct Damage {
        const char* what;
        std::string text;
        int skipped;
    };
    // The torn case cuts 20 characters, which takes the final newline and the tail of the last
    // RunEnded line. The wrong-shape case inserts two lines, an array and an object with mistyped
    // fields, hence 2 skipped. Blank lines and lone carriage returns do not count as damage.
    const Damage cases[] = {
        {"a line torn by a kill at the end", whole.substr(0, whole.size() - 20), 1},
        {"garbage between the runs", whole.substr(0, lineStart) + "\x01\xff not json\n" + whole.substr(lineStart), 1},
        {"a line of the wrong shape", whole.substr(0, lineStart) + "[1,2,3]\n{\"t\":\"x\",\"event\":3}\n" +
                                          whole.substr(lineStart), 2},
        {"a play with a number for a card", whole.substr(0, lineStart) +
                                                "{\"t\":5,\"kind\":\"local\",\"event\":\"CardPlayed\",\"params\":{\"Card\":7}}\n" +
                                                whole.substr(lineStart), 1},
        {"a bad history line", "{\"kind\":\"history\",\"event\":\"Run\",\"result\":1}\n" + whole, 1},
        {"blank lines and carriage returns", "\n\r\n" + whole + "\n\n", 0},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        const RunHistory h = RunHistory::Parse(d.text);
        EXPECT_EQ(h.SkippedLines, d.skipped);
        ASSERT_GE(h.Runs.size(), 1u);
        EXPECT_EQ(h.Runs[0].Result, "Won");
        EXPECT_EQ(h.Runs[0].CardsPlayed, (std::map<std::string, int>{{"Snip", 1}}));
        // The torn line was the second run's end, so that run is still open there and just one is
        // listed. The std::string makes this compare the characters, not the pointers.
        if (std::string(d.what) != "a line torn by a kill at the end") {
            ASSERT_EQ(h.Runs.size(), 2u);
            EXPECT_EQ(h.Runs[1].CardsPlayed, (std::map<std::string, int>{{"Snip", 1}, {"Tease", 1}}));
        }
    }

    // The next launch's first line starts afresh after a torn one, so it is not lost with it.
    SetText(whole.substr(0, whole.size() - 20));
    // Stands for a new launch: the log must look at the file again to notice that it ends in the
    // middle of a line.
    AnalyticsLog::Forget();
    AnalyticsEvents::CardPlayed("Quick Trim");
    const RunHistory h = AnalyticsLog::Read(_dir.Path());
    EXPECT_EQ(h.SkippedLines, 1);
    // With its RunEnded torn off, the second run is still under way, so Quick Trim joins its Snip
    // and Tease.
    EXPECT_EQ(h.Open.CardsPlayed, (std::map<std::string, int>{{"Snip", 1}, {"Tease", 1}, {"Quick Trim", 1}}));
}

TEST_F(AnalyticsLogTest, FoldingKeepsTheFileInItsBoundTheLastRunsListedAndEveryRunCounted)
{
    // Divisible by three, so each result comes up 100 times. The difficulty uses the same
    // remainder, so the wins all fall on 0, read back as "easy".
    constexpr int Runs = 300;
    std::vector<std::string> plays(40, "Snip");
    plays.insert(plays.end(), 20, "Cape On");
    size_t largest = 0;
    for (int i = 0; i < Runs; ++i) {
        PlayRun(i % 3 == 0 ? "Won" : i % 3 == 1 ? "Lost" : "Abandoned", i % 3, plays);
        // Sampled after every run, because the size at the end alone would hide a peak reached
        // between two folds.
        largest = std::max<size_t>(largest, Text().size());
    }
    EXPECT_LE(largest, AnalyticsLog::MaxBytes);
    const RunHistory h = AnalyticsLog::Read(_dir.Path());
    EXPECT_EQ(h.SkippedLines, 0);
    // At least, not exactly: runs finished since the last fold are still listed on top of the kept
    // ones. The Compact below brings the number down to KeptRuns.
    EXPECT_GE(h.Runs.size(), AnalyticsLog::KeptRuns) << "the last runs stay listed";
    const auto life = h.Lifetime();
    EXPECT_EQ(life.Runs, Runs);
    EXPECT_EQ(life.Won, Runs / 3);
    EXPECT_EQ(life.Lost, Runs / 3);
    EXPECT_EQ(life.Abandoned, Runs / 3);
    EXPECT_EQ(life.WinsByDifficulty, (std::map<std::string, int>{{"easy", Runs / 3}}));
    // Each run plays 40 Snip and 20 Cape On, so 300 runs give 12000 and 6000, including runs that
    // are no longer listed.
    EXPECT_EQ(life.MostPlayed(2), (std::vector<std::pair<std::string, int>>{{"Snip", 40 * Runs}, {"Cape On", 20 * Runs}}));

    // Folding again keeps exactly the last runs and the same totals.
    ASSERT_TRUE(AnalyticsLog::Compact(_dir.Path()));
    const RunHistory folded = AnalyticsLog::Read(_dir.Path());
    EXPECT_EQ(folded.Runs.size(), AnalyticsLog::KeptRuns);
    EXPECT_EQ(folded.Lifetime().Runs, Runs);
    EXPECT_EQ(folded.Lifetime().CardsPlayed, life.CardsPlayed);
    // The end time of the newest run shows that folding drops runs from the old end of the list.
    EXPECT_EQ(folded.Runs.back().Ended, h.Runs.back().Ended);

    // A run under way that goes on and on is folded too, and nothing it played is lost.
    for (int i = 0; i < 8000; ++i) AnalyticsEvents::CardPlayed("Tease");
    EXPECT_LE(Text().size(), AnalyticsLog::MaxBytes);
    const RunHistory open = AnalyticsLog::Read(_dir.Path());
    EXPECT_EQ(open.Open.CardsPlayed, (std::map<std::string, int>{{"Tease", 8000}}));
    // The open run is kept apart from the finished ones, so its 8000 plays leave the run count at
    // 300.
    EXPECT_EQ(open.Lifetime().Runs, Runs);
}

// While writes fail, the file must stay byte for byte as it was, and the reporting calls must
// still return normally.
TEST_F(AnalyticsLogTest, AFullDeviceLeavesTheLogAsItWasAndTheGameGoesOn)
{
    PlayRun("Won", 0, {"Snip"});
    const std::string before = Text();
    // The warning count is cumulative, so the check below needs this starting value.
    const int warnings = engine::Log::WarningCount();
    engine::DurableFile::SimulateFullDevice(true);
    PlayRun("Lost", 0, {"Snip"});
    // The switch is process-wide and has to be off again before later tests write; no ASSERT
    // stands between the two calls that could return early and leave it on.
    engine::DurableFile::SimulateFullDevice(false);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1) << "one warning, not one a line";
    EXPECT_EQ(AnalyticsLog::Read(_dir.Path()).Runs.size(), 1u);
}
