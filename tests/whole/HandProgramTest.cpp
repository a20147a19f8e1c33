// The hand in the real program: a card dragged above the play line with --input is played and
// resolved against the fight's combatants, as --dump-state reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../support/Program.h"

namespace {

const char* const ToTheFight = "1.0 tap-object New Run Button\n"
                               "2.5 tap-object Go To Work Button\n";

ProgramResult RunFight(const std::string& script, const char* seconds)
{
    const std::string file = WriteTempFile("hand.txt", script);
    return RunProgram({"--headless", "--data-dir", FreshDataDir(), "--size", "1920x1080", "--seed", "11", "--input",
                       file, "--seconds", seconds, "--dump-state"});
}

// The uncovered left side of the hand's leftmost card, as "X Y" fractions of a 1920 x 1080 screen.
std::string LeftmostCard(const nlohmann::json& state)
{
    for (const auto& c : state["ui"]["clickable"])
        if (c.contains("card")) {
            const float x = c["rect"][0].get<float>() + 0.25f * c["rect"][2].get<float>();
            const float y = c["rect"][1].get<float>() + 0.55f * c["rect"][3].get<float>();
            return std::to_string(x / 1920.f) + " " + std::to_string(y / 1080.f);
        }
    ADD_FAILURE() << "no card in the hand";
    return "0 0";
}

} // namespace

TEST(ProgramHand, ACardDraggedAboveThePlayLineIsPlayed)
{
    // The same seed twice: the first run shows the opening hand once the client has sat down, the
    // second plays its leftmost card.
    const ProgramResult before = RunFight(ToTheFight, "6.5");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const auto opening = before.State()["combat"];
    ASSERT_TRUE(opening.is_object()) << before.out;
    const std::vector<std::string> hand = opening["hand"].get<std::vector<std::string>>();
    ASSERT_EQ(hand.size(), 5u);
    EXPECT_EQ(opening["drawPile"], 5);
    EXPECT_EQ(opening["discardPile"], 0);
    EXPECT_EQ(opening["player"]["mana"], 3);

    // The leftmost card's uncovered left side, dragged to the upper middle of the screen.
    const ProgramResult after = RunFight(std::string(ToTheFight) + "6.5 drag " + LeftmostCard(before.State()) +
                                             " 0.5 0.3 0.5\n",
                                         "9.5");
    ASSERT_EQ(after.exitCode, 0) << after.err;
    const auto state = after.State();
    const auto fight = state["combat"];
    const std::string played = hand.front();
    std::vector<std::string> rest(hand.begin() + 1, hand.end());

    EXPECT_EQ(fight["player"]["mana"], 2) << played << " costs 1";
    EXPECT_EQ(fight["discardPile"], 1);
    EXPECT_EQ(state["records"]["Progression"]["TotalCardsUsed"], 1);
    EXPECT_EQ(state["log"]["errors"], 0);

    // What each card of the starter deck does to the fight.
    const int enemyMaximum = fight["enemy"]["maximum"];
    if (played == "Snip") {
        EXPECT_EQ(fight["enemy"]["health"], enemyMaximum - 5);
    } else if (played == "Quick Trim") {
        EXPECT_EQ(fight["enemy"]["health"], enemyMaximum - 3);
        EXPECT_EQ(fight["hand"].size(), 5u) << "it draws a card";
        EXPECT_EQ(fight["drawPile"], 4);
        return;
    } else if (played == "Cape On") {
        EXPECT_EQ(fight["player"]["statuses"]["Block"], 4);
    } else if (played == "Tease") {
        EXPECT_EQ(fight["enemy"]["statuses"]["Vulnerable"], 2);
    } else {
        EXPECT_EQ(played, "Hot Towel");
        EXPECT_EQ(fight["player"]["health"], fight["player"]["maximum"]);
    }
    EXPECT_EQ(fight["hand"].get<std::vector<std::string>>(), rest);
    EXPECT_EQ(fight["drawPile"], 5);
}

// Scripts aim at cards by name: the state dump names the card of every clickable card entry, and
// tap-object takes that name.
TEST(ProgramHand, CardsAreNamedInTheDumpAndTappedByName)
{
    const ProgramResult fight = RunFight(ToTheFight, "6.5");
    ASSERT_EQ(fight.exitCode, 0) << fight.err;
    const auto inFight = fight.State();
    std::vector<std::string> hand = inFight["combat"]["hand"].get<std::vector<std::string>>();
    std::vector<std::string> named;
    for (const auto& entry : inFight["ui"]["clickable"])
        if (entry.contains("card")) named.push_back(entry["card"]);
    std::sort(hand.begin(), hand.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, hand) << "one named entry for each card in the hand";

    // In the calendar's deck viewer, a card tapped by name opens its preview.
    const ProgramResult viewer = RunFight("1.0 tap-object New Run Button\n3.0 tap-object Deck Button\n"
                                          "4.0 tap-object Hot Towel\n",
                                          "5");
    ASSERT_EQ(viewer.exitCode, 0) << viewer.err;
    const auto state = viewer.State();
    EXPECT_EQ(state["log"]["errors"], 0);
    bool preview = false;
    int towels = 0;
    for (const auto& entry : state["ui"]["clickable"]) {
        preview = preview || entry["name"] == "Preview Backdrop";
        towels += entry.value("card", "") == "Hot Towel";
    }
    EXPECT_TRUE(preview) << "the tap reached the card";
    EXPECT_EQ(towels, 3) << "the grid entry, its view and the preview";
}
