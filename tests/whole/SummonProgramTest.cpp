// Summoning in the real program: a pose card dragged out of the hand starts the rune minigame, the
// rune is traced with --input down/move/up lines, and --dump-state shows the demon the player now
// has with the benefit and drawback of the score. Also: a broken rune stops start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../support/GameFixture.h"
#include "../support/Program.h"
#include "cards/Catalogue.h"
#include "engine/platform/Assets.h"
#include "scenes/SummonBuilder.h"
#include "summon/RuneCatalogue.h"

namespace fs = std::filesystem;
using Quorvane::Minigame::RuneCatalogue;
using Quorvane::Scenes::SummonBuilder;

namespace {

constexpr float Width = 1920.f, Height = 1080.f;

std::string Slurp(const fs::path& p)
{
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A run whose deck holds one pose card and nothing else: the starter deck and the unsummon card are
// removed by the run record itself, so the opening hand is that card alone.
std::string DataDirWithOnlyThePoseCard(const std::string& poseCardId)
{
    const std::string dir = FreshDataDir();
    const ProgramResult first = RunProgram({"--headless", "--data-dir", dir, "--input",
                                            WriteTempFile("new_run.txt", "1.0 tap-object New Run Button\n"),
                                            "--seconds", "2"});
    EXPECT_EQ(first.exitCode, 0) << first.err;

    static const auto catalogue = Quorvane::Catalogue::Load(TestAssetDir());
    nlohmann::json prefs = nlohmann::json::parse(Slurp(fs::path(dir) / "prefs.json"));
    auto run = nlohmann::ordered_json::parse(prefs["Progression"].get<std::string>());
    run["PoseCards"] = {catalogue->GetCard(poseCardId)->GetCustomHashcode()};
    nlohmann::ordered_json removed = nlohmann::ordered_json::array();
    for (const auto& card : catalogue->StarterDeck()) removed.push_back(card->GetCustomHashcode());
    removed.push_back(catalogue->UnsummonCard()->GetCustomHashcode());
    run["RemovedCards"] = removed;
    prefs["Progression"] = run.dump();
    std::ofstream(fs::path(dir) / "prefs.json") << prefs.dump();
    fs::remove(fs::path(dir) / "prefs.json.prev");
    return dir;
}

std::string Fraction(float px, float py) // screen pixels from the bottom-left → script fractions
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f %.4f", px / Width, 1.f - py / Height);
    return buf;
}

std::string Seconds(double t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}

const char* const ToTheFight = "2.0 tap-object Continue Button\n"
                               "3.5 tap-object Go To Work Button\n";
constexpr double DragAt = 7.0, DragFor = 0.5;

ProgramResult RunSummon(const std::string& dir, const std::string& script, double seconds)
{
    return RunProgram({"--headless", "--data-dir", dir, "--size", "1920x1080", "--seed", "5", "--input",
                       WriteTempFile("summon.txt", script), "--seconds", Seconds(seconds), "--dump-state"});
}

struct Case {
    const char* card;
    const char* rune;
    int traced; // vertices touched in order, the rest left to expire
    const char* summon;
    int benefit, drawback;
};

class ProgramSummon : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramSummon, APoseCardTracedWithTheFingerSummonsItsDemonWithTheScoresStrength)
{
    const Case& c = GetParam();
    const std::string dir = DataDirWithOnlyThePoseCard(c.card);

    // Where the card lies, from the program's own account of its screen. The probe plays on a copy:
    // a game closed in the fight would go back into it, not through the calendar.
    const std::string probeDir = FreshDataDir();
    fs::copy(dir, probeDir, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    const ProgramResult probe = RunSummon(probeDir, ToTheFight, DragAt - 0.1);
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    const nlohmann::json seen = probe.State();
    const auto fight = seen["combat"];
    ASSERT_TRUE(fight.is_object()) << probe.out;
    ASSERT_EQ(fight["hand"].size(), 1u);
    nlohmann::json rect;
    for (const auto& ui : seen["ui"]["clickable"])
        if (ui["name"] == "Hit Area") rect = ui["rect"];
    ASSERT_TRUE(rect.is_array()) << "the card is on screen: " << seen["ui"].dump();
    const float cardX = rect[0].get<float>() + rect[2].get<float>() / 2;
    const float cardY = Height - (rect[1].get<float>() + rect[3].get<float>() / 2);

    // Drag the card up to play it, then touch each vertex in its full-size moment.
    std::string script = ToTheFight;
    script += Seconds(DragAt) + " drag " + Fraction(cardX, cardY) + " " + Fraction(Width / 2, Height * 0.7f) + " " +
              Seconds(DragFor) + "\n";
    engine::Assets::SetRoot(TestAssetDir());
    const auto rune = RuneCatalogue::Load(c.rune);
    const float centreY = Height / 2 + SummonBuilder::RuneAreaY;
    double start = DragAt + DragFor + 1.0 / 60;
    bool down = false;
    std::string last;
    for (int i = 0; i < static_cast<int>(rune->Vertices.size()); ++i) {
        const auto& v = rune->Vertices[static_cast<size_t>(i)];
        start += v.Delay;
        if (i >= c.traced) break;
        last = Fraction(Width / 2 + v.Position.x, centreY + v.Position.y);
        script += Seconds(start + v.Envelope.Attack + 0.1) + (down ? " move " : " down ") + last + "\n";
        down = true;
        if (i + 1 == c.traced) script += Seconds(start + v.Envelope.Attack + 0.2) + " up " + last + "\n";
    }
    double end = DragAt + DragFor;
    for (const auto& v : rune->Vertices) end += v.Delay;
    end += rune->Vertices.back().Envelope.TotalTime();
    // The report comes 3 s after the last vertex; the demon enters within a few seconds more.
    const ProgramResult played = RunSummon(dir, script, end + 3.0 + 4.0);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const auto state = played.State();
    const auto player = state["combat"]["player"];
    EXPECT_EQ(player["summon"], c.summon) << played.out;
    EXPECT_EQ(player["benefit"], c.benefit);
    EXPECT_EQ(player["drawback"], c.drawback);
    EXPECT_EQ(player["mana"], 2) << "the pose card costs 1";
    EXPECT_EQ(state["log"]["errors"], 0) << played.err;
}

INSTANTIATE_TEST_SUITE_P(
    Runes, ProgramSummon,
    ::testing::Values(Case{"style_pose", RuneCatalogue::Scissors, 99, "Summon_Attack", 2, -1},  // every vertex
                      Case{"lush_pose", RuneCatalogue::Comb, 8, "Summon_Defense", 1, -1},       // 8 of 11
                      Case{"dye_pose", RuneCatalogue::Dye, 0, "Summon_Status", 1, -2}),         // none
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.rune); });

TEST(ProgramRunes, ARuneWhoseFirstVertexWouldStartAtOnceStopsStartUp)
{
    const fs::path assets = fs::path(FreshDataDir()) / "assets";
    fs::copy(TestAssetDir(), assets, fs::copy_options::recursive);
    auto rune = nlohmann::ordered_json::parse(Slurp(assets / "runes" / "dye.json"));
    rune["Vertices"][0]["Delay"] = 0;
    std::ofstream(assets / "runes" / "dye.json") << rune.dump();

    const ProgramResult r = RunProgram({"--headless", "--assets", assets.string(), "--data-dir", FreshDataDir(),
                                        "--seconds", "0.5"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("runes/dye.json: vertex 0: field \"Delay\""), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line";
}

} // namespace
