// The rune templates as data: the game's three runes, and the one-line refusals of broken ones.
#include <gtest/gtest.h>

#include <string>

#include "../support/GameFixture.h"
#include "cards/Catalogue.h"
#include "engine/platform/Assets.h"
#include "summon/RuneCatalogue.h"

using Quorvane::CatalogueError;
using Quorvane::Minigame::RuneCatalogue;

namespace {

// Loads the shipped runes through the cached path and checks their layout limits, then feeds
// hand-written JSON straight to Parse, which takes the text and the file name to quote in errors.
// The first test depends on the asset root and on the catalogue's shared cache, while the second
// needs neither and compares the start of each error text. ManyVertices builds the one input too
// long to write out.
TEST(RuneCatalogue, TheGamesRunesHaveEightToFourteenVerticesThatAllBegin)
{
    engine::Assets::SetRoot(TestAssetDir());
    // Drops runes cached by earlier tests, so the first Load of each name below starts fresh.
    RuneCatalogue::ClearCache();
    for (const char* name : {RuneCatalogue::Scissors, RuneCatalogue::Comb, RuneCatalogue::Dye}) {
        SCOPED_TRACE(name);
        auto rune = RuneCatalogue::Load(name);
        // Stops the test before the null pointer would be dereferenced; the remaining names are
        // then not tried.
        ASSERT_NE(rune, nullptr);
        EXPECT_GE(rune->Vertices.size(), 8u);
        EXPECT_LE(rune->Vertices.size(), 14u);
        EXPECT_GT(rune->Vertices.front().Delay, 0.f);
        // Position is the vertex's centre, so half its size is added: at a size of 100, a centre
        // at 350 just fits and 351 does not.
        for (const auto& v : rune->Vertices) {
            // Inside the 800-unit container the rune is laid out for.
            EXPECT_LE(std::abs(v.Position.x) + rune->VertexSize / 2, 400.f);
            EXPECT_LE(std::abs(v.Position.y) + rune->VertexSize / 2, 400.f);
            EXPECT_GT(v.Envelope.TotalTime(), 0.f);
        }
        // Comparing shared pointers compares addresses, so an equal but separately parsed rune
        // would fail here.
        EXPECT_EQ(RuneCatalogue::Load(name), rune) << "loaded once";
    }
}

// Each vertex is valid by itself and omits Delay, so the count is the only thing Parse can object
// to; 65 is one over the limit.
std::string ManyVertices(int n)
{
    std::string text = R"({"Vertices": [)";
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "," : "") +
                R"({"Position": [0, 0], "Envelope": {"Attack": 0.2, "Sustain": 0.5, "Release": 0.4}})";
    return text + "]}";
}

TEST(RuneCatalogue, ABrokenRuneIsRefusedWithFileEntryAndField)
{
    // A valid envelope shared by the rows that break something else, so each has a single fault.
    const std::string env = R"("Envelope": {"Attack": 0.2, "Sustain": 0.5, "Release": 0.4})";
    struct Row {
        std::string text;
        std::string message;
    };
    // 1e30 fits in a float, while 1e300 and 1e39 fit only in a double; all must get the range
    // message.
    const Row rows[] = {
        {R"({"Vertices": [{"Position": [0, 0], "Delay": 0, )" + env + "}]}",
         "runes/bad.json: vertex 0: field \"Delay\": the first vertex would start at time 0"},
        {R"({"Vertices": [{"Position": [0, 0], "Delay": 0.5, )" + env + R"(}, {"Position": [1, 1], "Delay": -1, )" +
             env + "}]}",
         "runes/bad.json: vertex 1: field \"Delay\": must not be negative"},
        {R"({"Vertices": [{"Position": [0, 0], "Delay": 0.5}]})",
         "runes/bad.json: vertex 0: field \"Envelope\": missing"},
        {R"({"Vertices": [{"Position": [0, 0], "Envelope": {"Attack": 0.2, "Sustain": 0.5}}]})",
         "runes/bad.json: vertex 0: field \"Envelope.Release\": missing"},
        {R"({"Vertices": [{"Position": [0], )" + env + "}]}", "runes/bad.json: vertex 0: field \"Position\": must be [x, y]"},
        {R"({"Vertices": [{"Position": [0, 0], "Dealy": 1, )" + env + "}]}",
         "runes/bad.json: vertex 0: field \"Dealy\": unknown field"},
        {R"({"Vertices": []})", "runes/bad.json: rune: field \"Vertices\": must be a list"},
        {"{", "runes/bad.json: file: not valid JSON"},
        // Values that parse but make a minigame that never ends or cannot be traced.
        {R"({"Vertices": [{"Position": [0, 0], "Delay": 1e30, )" + env + "}]}",
         "runes/bad.json: vertex 0: field \"Delay\": expected a number from 0 to 30"},
        {R"({"Vertices": [{"Position": [0, 0], "Delay": 1e300, )" + env + "}]}",
         "runes/bad.json: vertex 0: field \"Delay\": expected a number from 0 to 30"},
        {R"({"Vertices": [{"Position": [0, 1e39], )" + env + "}]}",
         "runes/bad.json: vertex 0: field \"Position[1]\": expected a number from -400 to 400"},
        {R"({"Vertices": [{"Position": [0, 0], "Envelope": {"Attack": 0.2, "Sustain": 1e300, "Release": 0.4}}]})",
         "runes/bad.json: vertex 0: field \"Envelope.Sustain\": expected a number from 0 to 30"},
        {ManyVertices(65), "runes/bad.json: rune: field \"Vertices\": must be a list of at most 64 vertices"},
    };
    for (const Row& r : rows) {
        try {
            RuneCatalogue::Parse(r.text, "runes/bad.json");
            // Reached only when Parse returns normally; the loop still goes on to the remaining
            // rows.
            ADD_FAILURE() << "accepted: " << r.text;
        } catch (const CatalogueError& e) {
            const std::string what = e.what();
            // rfind from position 0 gives 0 only if the text begins with the message, so further
            // detail may follow it.
            EXPECT_EQ(what.rfind(r.message, 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos);
        }
    }
    // A vertex without a delay waits the default half second.
    auto ok = RuneCatalogue::Parse(R"({"Vertices": [{"Position": [3, 4], )" + env + "}]}", "runes/ok.json");
    EXPECT_FLOAT_EQ(ok.Vertices[0].Delay, 0.5f);
    // 0.2 + 0.5 + 0.4; the delay is not part of the total.
    EXPECT_FLOAT_EQ(ok.Vertices[0].Envelope.TotalTime(), 1.1f);
}

} // namespace
