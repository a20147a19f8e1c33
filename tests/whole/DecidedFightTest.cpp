// A fight's end belongs to the run from the moment a side falls. The real executable is killed
// with SIGKILL at each point of a decided fight the store can show — the won client still leaving,
// the victory and draft panels, the defeat panel — and launched again: a won fight is never fought
// again (Continue brings back the draft it owes, with the offers already shown, and a choice made
// is never offered again), a lost run is over and counted once. A restart also keeps the order of
// the clients still to come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/GameFixture.h"
#include "../support/Program.h"
#include "analytics/AnalyticsLog.h"
#include "cards/Catalogue.h"

namespace {

using Check = std::function<bool(const std::string& dir)>;

bool KillWhen(const std::vector<std::string>& args, const std::string& dir, const Check& when, double afterSeconds = 0)
{
    return KillProgramWhen(args, [&] { return when(dir); }, afterSeconds);
}

ProgramResult Launch(const std::string& dir, const std::string& script, double seconds, const std::string& size = "1920x1080")
{
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", seconds);
    return RunProgram({"--headless", "--size", size, "--data-dir", dir, "--input", WriteTempFile("decided.txt", script),
                       "--seconds", s, "--dump-state"});
}

const char* const ContinueScript = "0.5 tap-object Continue Button\n";

// The offered cards left to right, as the screen shows them.
std::vector<std::string> ShownOffers(const nlohmann::json& state)
{
    std::vector<std::string> names;
    for (const char* slot : {"Draft Card Left", "Draft Card Middle", "Draft Card Right"})
        for (const auto& c : state["ui"]["clickable"])
            if (c["control"] == slot && c.contains("card")) names.push_back(c["card"]);
    return names;
}

std::vector<std::string> NamesOf(const nlohmann::json& keys)
{
    static const auto catalogue = Quorvane::Catalogue::Load(TestAssetDir());
    std::vector<std::string> names;
    for (const auto& key : keys) {
        const auto card = catalogue->FindCardByKey(key.get<std::uint64_t>());
        names.push_back(card ? card->Name : "?");
    }
    return names;
}

// A day whose draft offers cards (the fourth offers special rewards).
bool WonOnACardDay(const nlohmann::json& won) { return won.is_object() && won["Day"] >= 1 && won["Day"] <= 3; }

// A seeded bot plays one run and holds once the stored records show every one of `moment`'s facts
// (pointers into --dump-state's "records").
std::vector<std::string> BotRun(const std::string& dir, const std::vector<std::string>& moment)
{
    std::vector<std::string> args{"--headless", "--data-dir", dir, "--seed", "17", "--bot", "--runs", "1", "--seconds", "100000"};
    for (const std::string& fact : moment) {
        args.push_back("--hold-when");
        args.push_back("/records/" + fact);
    }
    return args;
}

// The first day won, its draft's offers not yet made; and then shown, none taken.
const std::vector<std::string> WonLeaving{"WonFight/Day=1", "WonFight/Offers=[]"};
const std::vector<std::string> WonOnTheDraft{"WonFight/Day=1", "WonFight/Offers!=[]", "WonFight/Picked=false"};

struct WonCase {
    const char* name;
    std::vector<std::string> moment; // where the bot's run holds
    Check stage;                     // the stored state the kill must find
};

class KilledAfterAWin : public ::testing::TestWithParam<WonCase> {};

// A seeded bot wins its first fight; the kill comes while the store shows the stage.
TEST_P(KilledAfterAWin, ContinueBringsBackTheOwedDraftAndAChoiceIsMadeOnce)
{
    const WonCase& c = GetParam();
    const std::string dir = FreshDataDir();
    ASSERT_TRUE(KillWhen(BotRun(dir, c.moment), dir, c.stage)) << "the store never showed the stage";
    ASSERT_TRUE(c.stage(dir)) << "the game went on past the stage before it was killed";
    const nlohmann::json run = StoredRecord(dir, "Progression");
    const nlohmann::json won = StoredRecord(dir, "WonFight");
    EXPECT_TRUE(StoredRecord(dir, "Fight").is_null()) << "a decided fight is not resumed";

    // From the fight's first frames the player stands at the health she won with, not at the health
    // she began that fight with.
    const ProgramResult arriving = Launch(CopyOfDataDir(dir), ContinueScript, 1.6, "2340x1080");
    ASSERT_EQ(arriving.exitCode, 0) << arriving.err;
    ASSERT_TRUE(arriving.State()["combat"].is_object()) << arriving.out;
    EXPECT_EQ(arriving.State()["combat"]["player"]["health"], won["RunHealth"]) << "the fight began " << run["RunHealth"];

    // While the client falls and leaves again the fight's controls are gone, the deck's button with
    // them (it comes back with the draft), and a list opened before that is closed with it.
    const ProgramResult leaving =
        Launch(CopyOfDataDir(dir), std::string(ContinueScript) + "1.6 tap-object Deck Button\n", 3.5, "2340x1080");
    ASSERT_EQ(leaving.exitCode, 0) << leaving.err;
    const nlohmann::json whileLeaving = leaving.State();
    auto offered = [&](const char* control) {
        for (const auto& c : whileLeaving["ui"]["clickable"])
            if (c["control"] == control) return true;
        return false;
    };
    ASSERT_EQ(whileLeaving["combat"]["enemy"]["health"], 0);
    ASSERT_FALSE(offered("Discard Pile Button")) << "the fight's controls are hidden by now";
    ASSERT_FALSE(offered("Draft Card Left")) << "the draft has not begun";
    EXPECT_FALSE(offered("Deck Button")) << whileLeaving["ui"]["clickable"];
    for (const auto& c : whileLeaving["ui"]["clickable"])
        EXPECT_NE(c["name"], "Deck Frame") << "the list opened before stays open";

    // Continue: the client falls again and leaves, the victory panel, then the draft.
    const std::string shown = CopyOfDataDir(dir);
    const ProgramResult draft = Launch(shown, ContinueScript, 12);
    ASSERT_EQ(draft.exitCode, 0) << draft.err;
    const nlohmann::json atDraft = draft.State();
    EXPECT_EQ(atDraft["state"], "Combat");
    EXPECT_EQ(atDraft["combat"]["enemy"]["health"], 0);
    EXPECT_EQ(atDraft["combat"]["player"]["health"], won["RunHealth"]);
    const std::vector<std::string> offers = ShownOffers(atDraft);
    ASSERT_EQ(offers.size(), 3u) << atDraft["ui"]["clickable"];
    if (!won["Offers"].empty()) {
        EXPECT_EQ(offers, NamesOf(won["Offers"])) << "the offers shown before the kill";
    }
    EXPECT_EQ(NamesOf(atDraft["records"]["WonFight"]["Offers"]), offers);
    EXPECT_EQ(atDraft["records"]["Progression"], run) << "nothing of the fight counted again";
    EXPECT_EQ(atDraft["log"]["warnings"], 0) << draft.err;
    EXPECT_EQ(atDraft["log"]["errors"], 0) << draft.err;

    // Left there and taken up again (the same offers once more), the left card taken: the next day,
    // with that card, and no draft after another restart.
    const ProgramResult picked =
        Launch(shown, std::string(ContinueScript) + "13 tap-object Draft Card Left\n14 tap-object Confirm Card Button\n", 19);
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    const nlohmann::json after = picked.State()["records"];
    EXPECT_EQ(after["Progression"]["Day"], won["Day"].get<int>() + 1);
    // A pose card taken joins the run's pose cards, any other its drafted cards.
    const bool posePicked = after["Progression"]["PoseCards"].size() > run["PoseCards"].size();
    const char* const list = posePicked ? "PoseCards" : "DraftedCards";
    const std::vector<std::string> grown = NamesOf(after["Progression"][list]);
    ASSERT_EQ(grown.size(), run[list].size() + 1) << list;
    EXPECT_EQ(grown.back(), offers[0]);
    EXPECT_EQ(after["Progression"]["DraftedCards"].size() + after["Progression"]["PoseCards"].size(),
              run["DraftedCards"].size() + run["PoseCards"].size() + 1);
    EXPECT_EQ(after["Progression"]["RunHealth"], won["RunHealth"]);
    EXPECT_TRUE(after["WonFight"].is_null());
    const ProgramResult again = Launch(shown, ContinueScript, 6);
    EXPECT_EQ(again.State()["state"], "Calendar");
    EXPECT_EQ(again.State()["records"]["Progression"], after["Progression"]);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, KilledAfterAWin,
    ::testing::Values(WonCase{"WhileTheClientLeaves", WonLeaving,
                              [](const std::string& d) {
                                  const auto w = StoredRecord(d, "WonFight");
                                  return WonOnACardDay(w) && w["Offers"].empty();
                              }},
                      WonCase{"OnTheDraftPanel", WonOnTheDraft,
                              [](const std::string& d) {
                                  const auto w = StoredRecord(d, "WonFight");
                                  return WonOnACardDay(w) && !w["Offers"].empty() && !w["Picked"].get<bool>();
                              }}),
    [](const ::testing::TestParamInfo<WonCase>& info) { return std::string(info.param.name); });

// A draft choice goes into the store with the won fight marked as chosen, as one version; killed
// then, the game carries the run on to the next day at its next launch, the choice made once.
TEST(KilledAfterAWinFixture, AChoiceAlreadyStoredGoesOnToTheNextDay)
{
    const std::string dir = FreshDataDir();
    ASSERT_TRUE(KillWhen(BotRun(dir, WonOnTheDraft),
                         dir, [](const std::string& d) {
                             const auto w = StoredRecord(d, "WonFight");
                             return WonOnACardDay(w) && !w["Offers"].empty();
                         }));
    auto won = nlohmann::ordered_json::parse(StoredText(dir, "WonFight"));
    auto run = nlohmann::ordered_json::parse(StoredText(dir, "Progression"));
    // A card that is not a pose card: those are kept in a list of their own.
    static const auto catalogue = Quorvane::Catalogue::Load(TestAssetDir());
    for (const auto& key : won["Offers"])
        if (catalogue->FindCardByKey(key.get<std::uint64_t>())->Type != Quorvane::Deck::Card::CardType::Pose) {
            run["DraftedCards"].push_back(key);
            break;
        }
    won["Picked"] = true;
    SetStoredRecord(dir, "Progression", run.dump());
    SetStoredRecord(dir, "WonFight", won.dump());

    const auto pools = StoredRecord(dir, "EnemyPools");
    const ProgramResult next = Launch(dir, ContinueScript, 6);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    const nlohmann::json state = next.State();
    EXPECT_EQ(state["state"], "Calendar");
    const auto& stored = state["records"]["Progression"];
    // The next client is the first of the stored order the run has not met.
    for (const auto& id : pools["Enemies"])
        if (std::find(run["DrawnEnemies"].begin(), run["DrawnEnemies"].end(), id) == run["DrawnEnemies"].end()) {
            EXPECT_EQ(stored["DrawnEnemies"].back(), id);
            break;
        }
    EXPECT_EQ(stored["Day"], won["Day"].get<int>() + 1);
    EXPECT_EQ(stored["DraftedCards"], run["DraftedCards"]);
    EXPECT_EQ(stored["DrawnEnemies"].size(), won["Day"].get<size_t>() + 1);
    EXPECT_EQ(stored["RunHealth"], won["RunHealth"]);
    EXPECT_EQ(stored["CurrentRunDuration"], run["CurrentRunDuration"].get<int>() + static_cast<int>(won["FightSeconds"].get<double>()));
    EXPECT_TRUE(state["records"]["WonFight"].is_null());
    EXPECT_EQ(state["log"]["warnings"], 0) << next.err;
    EXPECT_EQ(state["log"]["errors"], 0) << next.err;
}

// The removal reward of the fourth day taken, and the game killed while it waits for the card to
// remove: the next launch comes back to that removal, not to the three rewards.
TEST(KilledAfterAWinFixture, TheRemovalRewardTakenComesBackAtTheRemoval)
{
    const std::string dir = FreshDataDir();
    ASSERT_TRUE(KillWhen(BotRun(dir, {"WonFight/Day=4", "WonFight/Offers!=[]"}), dir, [](const std::string& d) {
        const auto w = StoredRecord(d, "WonFight");
        return w.is_object() && w["Day"] == 4 && !w["Offers"].empty();
    })) << "the bot's run never won its fourth day";
    auto won = nlohmann::ordered_json::parse(StoredText(dir, "WonFight"));
    won["Removing"] = true;
    SetStoredRecord(dir, "WonFight", won.dump());
    const nlohmann::json run = StoredRecord(dir, "Progression");

    const ProgramResult removed = Launch(dir, std::string(ContinueScript) + "10 tap-object Snip\n11 tap-object Remove Card Button\n", 17);
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    const nlohmann::json state = removed.State();
    EXPECT_EQ(state["state"], "Calendar");
    const auto& stored = state["records"]["Progression"];
    EXPECT_EQ(stored["Day"], 5);
    ASSERT_EQ(stored["RemovedCards"].size(), run["RemovedCards"].size() + 1) << removed.err;
    EXPECT_EQ(NamesOf(stored["RemovedCards"]).back(), "Snip");
    EXPECT_EQ(stored["MaxHealth"], run["MaxHealth"]) << "no other reward";
    EXPECT_EQ(stored["MaxMana"], run["MaxMana"]);
    EXPECT_TRUE(state["records"]["WonFight"].is_null());
    EXPECT_EQ(state["log"]["warnings"], 0) << removed.err;
}

// A stored won fight that cannot be trusted is dropped with one warning, and the day is fought
// again from the calendar, as before it was kept; an intact one beside them brings back its draft.
TEST(KilledAfterAWinFixture, ADamagedWonFightFallsBackToTheCalendarWithOneWarning)
{
    const std::string base = FreshDataDir();
    ASSERT_TRUE(KillWhen(BotRun(base, WonOnTheDraft),
                         base, [](const std::string& d) {
                             const auto w = StoredRecord(d, "WonFight");
                             return WonOnACardDay(w) && !w["Offers"].empty();
                         }));
    const auto won = nlohmann::ordered_json::parse(StoredText(base, "WonFight"));
    ASSERT_EQ(won.dump(), StoredText(base, "WonFight")) << "the damages below change only what they say";
    auto with = [&won](const char* field, nlohmann::ordered_json value) {
        nlohmann::ordered_json w = won;
        w[field] = std::move(value);
        return w.dump();
    };
    struct Damage {
        const char* what;
        std::string text; // empty: intact
    };
    const Damage damages[] = {
        {"intact", ""},
        {"not a record", "{\"Day\":"},
        {"not its own text", " " + StoredText(base, "WonFight")},
        {"another day", with("Day", 2)},
        {"another client", with("Enemy", 12345)},
        {"health out of range", with("RunHealth", 999)},
        {"an offer the draft does not hold", with("Offers", {1, 2, 3})},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const std::string dir = CopyOfDataDir(base);
        if (!d.text.empty()) SetStoredRecord(dir, "WonFight", d.text);
        const auto runBefore = StoredRecord(dir, "Progression");
        const ProgramResult after = Launch(dir, ContinueScript, 6);
        ASSERT_EQ(after.exitCode, 0) << after.err;
        const nlohmann::json state = after.State();
        EXPECT_EQ(state["records"]["Progression"], runBefore);
        EXPECT_EQ(state["log"]["errors"], 0) << after.err;
        if (d.text.empty()) {
            EXPECT_EQ(state["state"], "Combat");
            EXPECT_EQ(state["log"]["warnings"], 0) << after.err;
            continue;
        }
        EXPECT_EQ(state["state"], "Calendar");
        EXPECT_EQ(state["log"]["warnings"], 1) << after.err;
        EXPECT_NE(after.err.find("The won fight cannot be read"), std::string::npos) << after.err;
        EXPECT_TRUE(state["records"]["WonFight"].is_null());
    }
}

// A run on day 1 with one point of health left: the client's first blow ends it, and the game then
// idles on the defeat panel until it is killed.
TEST(KilledOnTheDefeatPanel, TheLostRunIsOverAndCountedOnce)
{
    const std::string dir = FreshDataDir();
    const ProgramResult begun = Launch(dir, "1.0 tap-object New Run Button\n", 2);
    ASSERT_EQ(begun.exitCode, 0) << begun.err;
    auto run = nlohmann::ordered_json::parse(StoredText(dir, "Progression"));
    run["RunHealth"] = 1;
    SetStoredRecord(dir, "Progression", run.dump());

    std::string script = "0.5 tap-object Continue Button\n2.5 tap-object Go To Work Button\n";
    for (int t = 8; t < 80; t += 2) script += std::to_string(t) + " tap-object End Turn Button\n";
    const std::string args_script = WriteTempFile("decided-defeat.txt", script);
    ASSERT_TRUE(KillWhen({"--headless", "--data-dir", dir, "--seed", "5", "--input", args_script, "--seconds", "100000"}, dir,
                         [](const std::string& d) {
                             const auto lifetime = StoredRecord(d, "PersistentSave");
                             return lifetime.is_object() && lifetime["FailedRuns"] == 1;
                         },
                         0.3))
        << "the player never fell";

    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        const ProgramResult after = Launch(dir, ContinueScript, 3);
        ASSERT_EQ(after.exitCode, 0) << after.err;
        const nlohmann::json state = after.State();
        EXPECT_EQ(state["state"], "Menu");
        bool continueOffered = false;
        for (const auto& c : state["ui"]["clickable"])
            if (c["name"] == "Continue Button") continueOffered = c["interactable"].get<bool>();
        EXPECT_FALSE(continueOffered);
        EXPECT_EQ(state["records"]["Progression"]["Day"], 0);
        EXPECT_EQ(state["records"]["PersistentSave"]["FailedRuns"], 1);
        EXPECT_TRUE(state["records"]["Fight"].is_null());
        const auto history = Quorvane::AnalyticsLog::Read(dir);
        EXPECT_EQ(history.Lifetime().Lost, 1);
        EXPECT_EQ(history.Lifetime().Runs, 1);
        EXPECT_EQ(state["log"]["warnings"], 0) << after.err;
    }
}

// The clients still to come keep their order across a kill, whatever the next launch's seed; a
// save from before the order was kept loads, plays on and keeps the order from then on.
TEST(ClientsToCome, ARestartKeepsTheOrderOfEveryLaterDay)
{
    // The kill lands on the second day's calendar, where the bot's run holds.
    const Check onTheSecondCalendar = [](const std::string& d) {
        const auto run = StoredRecord(d, "Progression");
        return run.is_object() && run["Day"] == 2 && StoredRecord(d, "Fight").is_null() &&
               StoredRecord(d, "WonFight").is_null();
    };
    const std::string dir = FreshDataDir();
    ASSERT_TRUE(KillWhen(BotRun(dir, {"Progression/Day=2", "Fight=null", "WonFight=null"}), dir, onTheSecondCalendar))
        << "the store never showed the second calendar";
    auto order = [](const nlohmann::json& state) {
        return nlohmann::json{state["run"]["enemies"], state["run"]["enemyPool"], state["run"]["bossPool"]};
    };
    const std::string oldSave = CopyOfDataDir(dir);
    const nlohmann::json first = Launch(dir, ContinueScript, 3).State();
    ASSERT_EQ(first["run"]["enemies"].size(), 2u);
    for (const char* seed : {"3", "99"}) {
        const ProgramResult again = RunProgram({"--headless", "--data-dir", dir, "--seed", seed, "--input",
                                                WriteTempFile("decided.txt", ContinueScript), "--seconds", "3", "--dump-state"});
        EXPECT_EQ(order(again.State()), order(first)) << "seed " << seed;
    }

    // Stored before the order was kept: the order of this launch, stored and kept from now on; one
    // that cannot be used is replaced the same way, with one warning.
    const nlohmann::json runBefore = StoredRecord(oldSave, "Progression");
    struct Stored {
        const char* what;
        const char* text; // nullptr: none stored
        int warnings;
    };
    for (const Stored& s : {Stored{"none stored", nullptr, 0}, Stored{"not a record", "{\"Enemies\":[", 1},
                            Stored{"a client of no roster", "{\"Enemies\":[12345],\"Bosses\":[]}", 1}}) {
        SCOPED_TRACE(s.what);
        const std::string copy = CopyOfDataDir(oldSave);
        if (s.text)
            SetStoredRecord(copy, "EnemyPools", s.text);
        else
            RemoveStoredRecord(copy, "EnemyPools");
        const ProgramResult loaded = Launch(copy, ContinueScript, 3);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
        const nlohmann::json state = loaded.State();
        EXPECT_EQ(state["state"], "Calendar");
        EXPECT_EQ(state["records"]["Progression"], runBefore);
        EXPECT_EQ(state["log"]["warnings"], s.warnings) << loaded.err;
        EXPECT_EQ(state["run"]["enemies"], first["run"]["enemies"]);
        const ProgramResult later = RunProgram({"--headless", "--data-dir", copy, "--seed", "3", "--input",
                                                WriteTempFile("decided.txt", ContinueScript), "--seconds", "3", "--dump-state"});
        EXPECT_EQ(order(later.State()), order(state));
        EXPECT_EQ(later.State()["log"]["warnings"], 0) << later.err;
    }
}

} // namespace
