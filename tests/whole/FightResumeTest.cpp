// A fight left by killing the game goes on at the start of the turn it was in. Seeded fights of the
// real executable are played with the pointer to a turn's start, whose --dump-state is kept; the same
// play then goes on into that turn, and the program is killed with SIGKILL once the store holds what
// it did. A second launch taps Continue and must show the turn's start again: hand and piles in
// order, health, guard, statuses, mana, the demon, the client's health, statuses, level and next
// action, the run's counters and the random generator. A stored fight that is damaged or belongs to
// another run is dropped with one warning, and Continue opens the calendar as it always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/GameFixture.h"
#include "../support/Program.h"
#include "FightScript.h"
#include "analytics/AnalyticsLog.h"
#include "cards/Catalogue.h"

namespace fs = std::filesystem;

namespace {

constexpr float Width = 1920.f, Height = 1080.f;
const char* const ContinueScript = "0.5 tap-object Continue Button\n";
// The client's entrance takes 2.5 s; the resumed turn has begun well before this.
constexpr double ResumedBy = 7.0;

std::string Seconds(double t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}

std::string Slurp(const fs::path& p)
{
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A run of the first day whose deck is three starter cards, a pose card and the unsummon card: the
// whole deck is in the hand every turn, pose card included.
std::string PoseDeckDir()
{
    const std::string dir = FreshDataDir();
    const ProgramResult first = RunProgram({"--headless", "--data-dir", dir, "--input",
                                            WriteTempFile("resume-new-run.txt", "1.0 tap-object New Run Button\n"),
                                            "--seconds", "2"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    static const auto catalogue = Quorvane::Catalogue::Load(TestAssetDir());
    nlohmann::json prefs = nlohmann::json::parse(Slurp(fs::path(dir) / "prefs.json"));
    auto run = nlohmann::ordered_json::parse(prefs["Progression"].get<std::string>());
    run["PoseCards"] = {catalogue->GetCard("style_pose")->GetCustomHashcode()};
    nlohmann::ordered_json removed = nlohmann::ordered_json::array();
    const auto& starter = catalogue->StarterDeck();
    for (size_t i = 3; i < starter.size(); ++i) removed.push_back(starter[i]->GetCustomHashcode());
    run["RemovedCards"] = removed;
    prefs["Progression"] = run.dump();
    std::ofstream(fs::path(dir) / "prefs.json") << prefs.dump();
    fs::remove(fs::path(dir) / "prefs.json.prev");
    return dir;
}

// A fight played through the pointer: every look at it replays the script so far on a fresh copy of
// the starting data (a fixed seed replays identically).
class Play {
public:
    Play(std::string startDir, int seed) : _start(std::move(startDir)), _seed(seed), _cards(fight_script::LoadCards()) {}

    std::vector<std::string> Args(const std::string& dir, const std::string& script, const std::string& seconds) const
    {
        return {"--headless", "--size",  "1920x1080", "--data-dir", dir, "--seed", std::to_string(_seed),
                "--input",    WriteTempFile("resume-play.txt", script), "--seconds", seconds, "--dump-state"};
    }
    nlohmann::json Look(double seconds)
    {
        _last = RunProgram(Args(CopyOfDataDir(_start), _script, Seconds(seconds)));
        return _last.State();
    }
    nlohmann::json Now() { return Look(_t); }
    void At(const std::string& line) { _script += Seconds(_t + 0.05) + " " + line + "\n"; }
    void Wait(double seconds) { _t += seconds; }

    void Begin()
    {
        _script = _start.empty() ? "1.0 tap-object New Run Button\n3.0 tap-object Go To Work Button\n"
                                 : "1.0 tap-object Continue Button\n2.5 tap-object Go To Work Button\n";
        _t = 6.0;
    }
    // Waits until the player's turn `turn` has begun; its state then.
    nlohmann::json UntilTurn(int turn)
    {
        for (int i = 0; i < 40; ++i, _t += 0.5) {
            nlohmann::json s = Look(_t);
            const auto& fight = s["fight"];
            if (fight.is_object() && fight["turn"] == turn && s["combat"]["phase"] == "Play" && HandOnScreen(s)) return s;
        }
        return nullptr;
    }
    // Drags the first card of the hand that `wanted` accepts above the play line; false if none.
    bool PlayCard(const nlohmann::json& state, const std::function<bool(const std::string&)>& wanted)
    {
        const auto hand = HandRects(state);
        const auto& names = state["combat"]["hand"];
        for (size_t i = 0; i < names.size() && i < hand.size(); ++i) {
            const std::string name = names[i];
            const auto it = _cards.find(name);
            if (!wanted(name) || it == _cards.end() || it->second.cost > state["combat"]["player"]["mana"].get<int>())
                continue;
            const auto& card = hand[i];
            char drag[128];
            std::snprintf(drag, sizeof drag, "drag %.4f %.4f %.4f %.4f 0.4", (card.x + card.w / 2) / Width,
                          (card.y + card.h / 2) / Height, (card.x + card.w / 2) / Width, 0.3);
            At(drag);
            Wait(2.5);
            return true;
        }
        return false;
    }
    // Once the button takes a press (a card's effects may still be playing out).
    void EndTurn()
    {
        for (int i = 0; i < 20; ++i, _t += 0.5) {
            const auto clickable = fight_script::Clickables(Look(_t));
            const auto* button = fight_script::Find(clickable, "End Turn Button");
            if (button && button->interactable) break;
        }
        At("tap-object End Turn Button");
        Wait(1.0);
    }

    std::string StartCopy() const { return CopyOfDataDir(_start); }
    const std::string& Script() const { return _script; }
    const ProgramResult& Last() const { return _last; }

private:
    static std::vector<fight_script::Clickable> HandRects(const nlohmann::json& state)
    {
        std::vector<fight_script::Clickable> hand;
        for (const auto& c : fight_script::Clickables(state))
            if (c.name == "Hit Area") hand.push_back(c);
        std::sort(hand.begin(), hand.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        return hand;
    }
    static bool HandOnScreen(const nlohmann::json& state)
    {
        return HandRects(state).size() == state["combat"]["hand"].size();
    }

    std::string _start;
    int _seed;
    std::map<std::string, fight_script::CardInfo> _cards;
    std::string _script;
    double _t = 0;
    ProgramResult _last;
};

bool IsPose(const std::string& name) { return name.find("Pose") != std::string::npos || name == "Let It Down"; }
bool NotPose(const std::string& name) { return !IsPose(name); }
bool AnyCard(const std::string&) { return true; }

// What a turn's start is made of, as the dump shows it.
nlohmann::json TurnStart(const nlohmann::json& state)
{
    const auto& combat = state["combat"];
    nlohmann::json out = {{"phase", combat["phase"]},         {"hand", combat["hand"]},
                          {"drawPile", combat["drawPile"]},   {"discardPile", combat["discardPile"]},
                          {"run", state["records"]["Progression"]}, {"turn", state["fight"]["turn"]}};
    for (const char* side : {"player", "enemy"}) {
        nlohmann::json s = combat[side];
        s.erase("widgets");
        out[side] = s;
    }
    // Everything the fight stores (pile order, status order, the client's next action, the random
    // generator) but its clock, which counts the resumed entrance as well.
    nlohmann::json now = state["fight"]["now"];
    now.erase("FightSeconds");
    out["stored"] = now;
    return out;
}

struct Case {
    const char* name;
    int seed;
    bool poseDeck;
    // From the fight's first turn to the turn whose start is kept.
    std::function<void(Play&, nlohmann::json&)> toTurn;
    int turn;
    // What is done in that turn before the kill: cards dragged out (each stored once it resolves).
    std::vector<bool (*)(const std::string&)> thenPlay;
    const char* demonAfterResume; // the demon the resumed turn shows
};

void PlayThenEnd(Play& play, nlohmann::json& state, int turn, bool (*card)(const std::string&), double extraWait = 0)
{
    play.PlayCard(state, card);
    play.Wait(extraWait);
    play.EndTurn();
    state = play.UntilTurn(turn);
}

class FightResume : public ::testing::TestWithParam<Case> {};

TEST_P(FightResume, AFightKilledMidTurnGoesOnAtThatTurnsStart)
{
    const Case& c = GetParam();
    Play play(c.poseDeck ? PoseDeckDir() : std::string(), c.seed);
    play.Begin();
    nlohmann::json state = play.UntilTurn(1);
    ASSERT_TRUE(state.is_object()) << play.Last().err;
    if (c.toTurn) c.toTurn(play, state);
    ASSERT_TRUE(state.is_object()) << "turn " << c.turn << " never began: " << play.Last().err;
    const nlohmann::json kept = TurnStart(state);
    ASSERT_EQ(kept["turn"], c.turn);

    // The same play goes on into the turn; the program idles there, waiting for the player, until
    // the store has what it did, and is then killed.
    const int cardsBefore = state["records"]["Progression"]["TotalCardsUsed"];
    int played = 0;
    for (auto wanted : c.thenPlay) {
        if (!play.PlayCard(state, wanted)) break;
        ++played;
        state = play.Now(); // the hand closes up behind the card
        ASSERT_TRUE(state.is_object()) << play.Last().err;
    }
    ASSERT_EQ(played, static_cast<int>(c.thenPlay.size())) << "the cards to play are in the hand: " << state["combat"]["hand"];
    const std::string dir = play.StartCopy();
    const bool stored = KillProgramWhen(play.Args(dir, play.Script(), "100000"), [&] {
        const auto run = StoredRecord(dir, "Progression");
        const auto fight = StoredRecord(dir, "Fight");
        return run.is_object() && fight.is_object() && fight["Turn"] == c.turn &&
               run["TotalCardsUsed"].get<int>() >= cardsBefore + played;
    });
    ASSERT_TRUE(stored) << "the store never showed the cards played in turn " << c.turn;

    const ProgramResult resumed = RunProgram({"--headless", "--size", "1920x1080", "--data-dir", dir, "--input",
                                              WriteTempFile("resume-continue.txt", ContinueScript), "--seconds",
                                              Seconds(ResumedBy), "--dump-state"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    const nlohmann::json back = resumed.State();
    ASSERT_EQ(back["state"], "Combat") << resumed.err;
    EXPECT_TRUE(back["fight"]["resumed"].get<bool>());
    EXPECT_EQ(TurnStart(back), kept);
    EXPECT_EQ(back["combat"]["player"]["summon"], c.demonAfterResume);
    // The turn's cards are played again: the history takes back those the killed game reported.
    int historyPlays = 0;
    for (const auto& [card, n] : Quorvane::AnalyticsLog::Read(dir).Open.CardsPlayed) historyPlays += n;
    EXPECT_EQ(historyPlays, back["records"]["Progression"]["TotalCardsUsed"].get<int>());
    EXPECT_EQ(back["log"]["warnings"], 0) << resumed.err;
    EXPECT_EQ(back["log"]["errors"], 0) << resumed.err;
}

INSTANTIATE_TEST_SUITE_P(
    Kills, FightResume,
    ::testing::Values(
        Case{"FirstTurn", 5, false, nullptr, 1, {NotPose}, "None"},
        // The starter deck has gone round: the turn begins with the draw pile empty and the last
        // turn's cards in the discard pile, both sides hurt, the client further along its actions.
        Case{"FourthTurn", 11, false,
             [](Play& p, nlohmann::json& s) {
                 for (int turn = 2; turn <= 4 && s.is_object(); ++turn) PlayThenEnd(p, s, turn, NotPose);
             },
             4, {NotPose, NotPose}, "None"},
        // The rune is left to run out (score 0), the first of an install, with its hint; the next
        // turn's start has the demon, and the client a status of its own.
        Case{"TurnAfterASummon", 3, true,
             [](Play& p, nlohmann::json& s) { PlayThenEnd(p, s, 2, IsPose, 16.0); }, 2, {NotPose}, "Summon_Attack"},
        // Killed during or after the summon of this very turn: the demon had not come at its start.
        Case{"SummonOfThisTurn", 3, true, nullptr, 1, {IsPose}, "None"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A fight stored when the game was closed in its first turn, for damaging.
class StoredFightFixture : public ::testing::Test {
protected:
    static std::string ClosedInAFight(int seed)
    {
        Play play("", seed);
        play.Begin();
        const nlohmann::json state = play.UntilTurn(1);
        EXPECT_TRUE(state.is_object()) << play.Last().err;
        const std::string dir = play.StartCopy();
        const ProgramResult closed = RunProgram(play.Args(dir, play.Script(), Seconds(state["pace"]["gameTime"].get<double>())));
        EXPECT_EQ(closed.exitCode, 0) << closed.err;
        return dir;
    }
    static std::string FightText(const std::string& dir)
    {
        return nlohmann::json::parse(Slurp(fs::path(dir) / "prefs.json"))["Fight"].get<std::string>();
    }
    static void SetFightText(const std::string& dir, const std::string& text) { SetStoredRecord(dir, "Fight", text); }
    static std::string Replaced(std::string text, const std::string& from, const std::string& to)
    {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in " << text;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
};

TEST_F(StoredFightFixture, ADamagedStoredFightOrOneOfAnotherRunIsDroppedAndContinueOpensTheCalendar)
{
    const std::string base = ClosedInAFight(5);
    const std::string fight = FightText(base);
    const std::string otherRun = FightText(ClosedInAFight(11));
    ASSERT_NE(nlohmann::json::parse(otherRun)["Run"]["DrawnEnemies"], nlohmann::json::parse(fight)["Run"]["DrawnEnemies"])
        << "the two seeds draw different clients";
    const auto hand = nlohmann::json::parse(fight)["Hand"];
    struct Damage {
        const char* what;
        std::string text; // empty: the stored fight as it was
        const char* logged;
    };
    const Damage damages[] = {
        {"intact", "", nullptr},
        {"not a record", "{\"Turn\":", "cannot be read"},
        {"not the record's own text", "{ " + fight.substr(1), "cannot be read"},
        {"a card the deck does not hold", Replaced(fight, "\"Hand\":[" + hand[0].dump(), "\"Hand\":[12345"),
         "cannot be read"},
        {"a random state past what a game draws", Replaced(fight, "\"Random\":[5,", "\"Random\":[5,999999999"),
         "cannot be read"},
        {"a later day of the run", Replaced(fight, "\"Day\":1,", "\"Day\":2,"), "is dropped"},
        {"another run", otherRun, "is dropped"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const std::string dir = CopyOfDataDir(base);
        if (!d.text.empty()) SetFightText(dir, d.text);
        const auto runBefore = StoredRecord(dir, "Progression");
        const ProgramResult after = RunProgram({"--headless", "--data-dir", dir, "--input",
                                                WriteTempFile("resume-continue.txt", ContinueScript), "--seconds",
                                                Seconds(ResumedBy), "--dump-state"});
        ASSERT_EQ(after.exitCode, 0) << after.err;
        const nlohmann::json state = after.State();
        EXPECT_EQ(state["log"]["errors"], 0) << after.err;
        if (!d.logged) {
            EXPECT_EQ(state["state"], "Combat");
            EXPECT_EQ(state["log"]["warnings"], 0) << after.err;
            continue;
        }
        EXPECT_EQ(state["state"], "Calendar");
        EXPECT_EQ(state["log"]["warnings"], 1) << after.err;
        EXPECT_NE(after.err.find(std::string("The stored fight ") + d.logged), std::string::npos) << after.err;
        EXPECT_TRUE(state["records"]["Fight"].is_null()) << "dropped from the store as well";
        EXPECT_EQ(state["records"]["Progression"], runBefore) << "the run goes on as it was";
    }
}

} // namespace
