// The fight's widgets in the real program: a played card's damage floats from the client's health
// number, and a finger held on the client's intent shows what the client will do.
#include <gtest/gtest.h>

#include <string>

#include "../support/Program.h"

namespace {

const char* const ToTheFight = "1.0 tap-object New Run Button\n"
                               "2.5 tap-object Go To Work Button\n";

nlohmann::json RunFightAt(const std::string& script, const char* seconds)
{
    const std::string file = WriteTempFile("widgets.txt", script);
    const ProgramResult r = RunProgram({"--headless", "--data-dir", FreshDataDir(), "--size", "2340x1080", "--seed",
                                        "11", "--input", file, "--seconds", seconds, "--dump-state"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.State();
}

} // namespace

TEST(ProgramWidgets, APlayedCardsChangeFloatsAndTheIntentExplainsItselfUnderTheFinger)
{
    // Where the intent sits, once the client has sat down.
    const nlohmann::json before = RunFightAt(ToTheFight, "6.5");
    float x = -1, y = -1;
    for (const auto& c : before["ui"]["clickable"])
        if (c["name"] == "Enemy Intent") {
            x = (c["rect"][0].get<float>() + 0.5f * c["rect"][2].get<float>()) / 2340.f;
            y = (c["rect"][1].get<float>() + 0.5f * c["rect"][3].get<float>()) / 1080.f;
        }
    ASSERT_GE(x, 0.f) << "the intent answers the finger";
    // The uncovered left side of the leftmost card.
    std::string leftmost;
    for (const auto& c : before["ui"]["clickable"])
        if (c.contains("card") && leftmost.empty())
            leftmost = std::to_string((c["rect"][0].get<float>() + 0.25f * c["rect"][2].get<float>()) / 2340.f) + " " +
                       std::to_string((c["rect"][1].get<float>() + 0.55f * c["rect"][3].get<float>()) / 1080.f);
    ASSERT_FALSE(leftmost.empty()) << "no card in the hand";
    EXPECT_TRUE(before["combat"]["widgets"]["tooltip"].is_null()) << "no pop-up before a touch";
    EXPECT_GT(before["combat"]["widgets"]["intentNumber"], 0);

    // The leftmost card played, then a finger put on the intent and kept there.
    const std::string script = std::string(ToTheFight) + "6.5 drag " + leftmost + " 0.5 0.3 0.5\n" +
                               "8.0 down " + std::to_string(x) + " " + std::to_string(y) + "\n";
    const nlohmann::json s = RunFightAt(script, "8.3");
    const auto& fight = s["combat"];
    ASSERT_TRUE(fight.is_object());
    const int lost = fight["enemy"]["maximum"].get<int>() - fight["enemy"]["health"].get<int>();
    // Whatever the card did floats; an attack floats the client's loss from its health number.
    EXPECT_FALSE(fight["widgets"]["floating"].empty()) << fight["widgets"].dump();
    if (lost > 0) {
        bool floated = false;
        for (const auto& f : fight["widgets"]["floating"])
            floated = floated || (f["from"] == "Enemy Health Text" && f["text"] == "-" + std::to_string(lost));
        EXPECT_TRUE(floated) << fight["widgets"].dump();
    }
    const std::string words = fight["widgets"]["tooltip"].is_string() ? fight["widgets"]["tooltip"].get<std::string>() : "";
    EXPECT_EQ(words.rfind("This enemy will", 0), 0u) << fight["widgets"].dump();
    EXPECT_NE(words.find("Next: "), std::string::npos) << "and what it does, in words";

    // Lifted, its words stay a moment to be read; the next touch elsewhere puts them away.
    const std::string lift = script + "8.3 up " + std::to_string(x) + " " + std::to_string(y) + "\n";
    const nlohmann::json lifted = RunFightAt(lift, "8.6");
    EXPECT_EQ(lifted["combat"]["widgets"]["tooltip"], fight["widgets"]["tooltip"]);
    const nlohmann::json elsewhere = RunFightAt(lift + "9.0 tap 0.05 0.5\n", "9.2");
    EXPECT_TRUE(elsewhere["combat"]["widgets"]["tooltip"].is_null());
}
