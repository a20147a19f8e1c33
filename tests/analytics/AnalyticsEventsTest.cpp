// Every report's name, parameter keys, value types and order, and the timers on the game clock.
#include <string>
#include <variant>
#include <vector>

#include "../engine/EngineFixture.h"
#include "../engine/TempDir.h"
#include "analytics/AnalyticsEvents.h"
#include "analytics/AnalyticsTimer.h"
#include "engine/services/PrefsStore.h"

using Quorvane::AnalyticsClient;
using Quorvane::AnalyticsEvents;
using Quorvane::AnalyticsReport;
using Quorvane::AnalyticsValue;
using Quorvane::Deck::Card::EffectType;
using Quorvane::Util::AnalyticsTimer;
using Quorvane::Util::Timers;

namespace {

// Gives each test an empty report list and a preference store in its own temporary directory, so
// reports and stored values do not carry over from one test to the next.
class AnalyticsTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the store and the client are
        // handled while it is still up.
        EngineTest::SetUp();
        engine::PrefsStore::Open(_dir.Path());
        AnalyticsClient::Clear();
    }
    void TearDown() override
    {
        // A test's listener may capture its local variables by reference, so it must be gone
        // before another test sends a report.
        AnalyticsClient::SetListener(nullptr);
        AnalyticsClient::Clear();
        engine::PrefsStore::Close();
        EngineTest::TearDown();
    }
    // Needs at least one report, since back() on an empty list is undefined.
    const AnalyticsReport& Last() const { return AnalyticsClient::Reports().back(); }
    TempDir _dir;
};

using V = AnalyticsValue;
V I(std::int64_t v) { return v; }
V S(const char* v) { return std::string(v); }

// Used only in failure messages. The quotes tell the text "1" from the number 1, and the last line
// relies on bool being the one alternative left.
std::string Describe(const V& v)
{
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return std::get<bool>(v) ? "true" : "false";
}

} // namespace

// Runs each report function once and compares its first report with a table row, key by key and in
// order.
TEST_F(AnalyticsTest, CustomEventsCarryTheUserFirstThenTheirParametersInOrder)
{
    struct Case {
        // Only lambdas without captures convert to a plain function pointer, so each row writes
        // out its own arguments.
        void (*report)();
        const char* name;
        std::vector<std::pair<std::string, V>> parameters; // after "User"
    };
    // Expected order is not always argument order: CombatFinished takes the turns (7) fourth but
    // reports them last, after HP (12). Summon_Status and Summon_None both expect the text
    // "Summon", and the key "Reward: " includes its colon and trailing space.
    const Case cases[] = {
        {[] { AnalyticsEvents::CombatFinished(3, "curls", 63, 7, true, 12); },
         "CombatFinished",
         {{"Day", I(3)}, {"Enemy", S("curls")}, {"Duration", I(63)}, {"Win", true}, {"HP", I(12)}, {"Turns", I(7)}}},
        {[] { AnalyticsEvents::StartedNewRun(); }, "StartedNewRun", {}},
        {[] { AnalyticsEvents::ContinuedRun(); }, "ContinuedRun", {}},
        {[] { AnalyticsEvents::TriedAgain(); }, "TriedAgain", {}},
        {[] { AnalyticsEvents::FinishedRun(false, 300, 21); },
         "FinishedRun",
         {{"Win", false}, {"Duration (seconds)", I(300)}, {"Duration (turns)", I(21)}}},
        {[] { AnalyticsEvents::AttemptedToPlayCardWithoutMana("Snip(Clone)", 2, 1); },
         "AttemptedToPlayCardWithoutMana",
         {{"Card Name", S("Snip(Clone)")}, {"Card Cost", I(2)}, {"Remaining Mana", I(1)}}},
        {[] { AnalyticsEvents::TurnEnded(9); }, "TurnEnded", {{"Turn Duration", I(9)}}},
        {[] { AnalyticsEvents::MinigameOccured(EffectType::Summon_Attack, 2); },
         "MinigameOccured",
         {{"Summon", S("Attack")}, {"Score", I(2)}}},
        {[] { AnalyticsEvents::MinigameOccured(EffectType::Summon_Defense, 0); },
         "MinigameOccured",
         {{"Summon", S("Defense")}, {"Score", I(0)}}},
        {[] { AnalyticsEvents::MinigameOccured(EffectType::Summon_Status, 1); },
         "MinigameOccured",
         {{"Summon", S("Summon")}, {"Score", I(1)}}},
        {[] { AnalyticsEvents::MinigameOccured(EffectType::Summon_None, 1); },
         "MinigameOccured",
         {{"Summon", S("Summon")}, {"Score", I(1)}}},
        {[] { AnalyticsEvents::DifficultyChosen("medium"); }, "DifficultyChosen", {{"Difficulty", S("medium")}}},
        {[] { AnalyticsEvents::SummonCardDrafted("style_pose", true); },
         "SummonCardDrafted",
         {{"Summon", S("style_pose")}, {"FirstDraft", true}}},
        {[] { AnalyticsEvents::CardDrafted("Buzz Cut"); }, "CardDrafted", {{"Card", S("Buzz Cut")}}},
        {[] { AnalyticsEvents::SpecialRewardChosen("Espresso"); }, "SpecialRewardChosen", {{"Reward: ", S("Espresso")}}},
    };
    const std::string user = AnalyticsEvents::UserIdentity();
    for (const Case& c : cases) {
        // Emptying the list makes front() the report just sent. The total is not checked, because
        // CombatFinished adds a progression report after its custom one.
        AnalyticsClient::Clear();
        c.report();
        ASSERT_FALSE(AnalyticsClient::Reports().empty()) << c.name;
        const AnalyticsReport& r = AnalyticsClient::Reports().front();
        EXPECT_EQ(r.Type, AnalyticsReport::Kind::Custom) << c.name;
        EXPECT_EQ(r.Name, c.name);
        // One more than the row lists, for the user. This must be an assert, since a shorter list
        // would be read past its end below.
        ASSERT_EQ(r.Parameters.size(), c.parameters.size() + 1) << c.name;
        EXPECT_EQ(r.Parameters[0].Key, "User");
        EXPECT_EQ(r.Parameters[0].Value, V(user));
        for (size_t i = 0; i < c.parameters.size(); ++i) {
            EXPECT_EQ(r.Parameters[i + 1].Key, c.parameters[i].first) << c.name << " #" << i;
            EXPECT_EQ(r.Parameters[i + 1].Value, c.parameters[i].second)
                << c.name << " " << c.parameters[i].first << ": " << Describe(r.Parameters[i + 1].Value);
        }
    }
    // Searched once after the loop, so it shows that the word was logged but not by which case.
    EXPECT_TRUE(engine::Log::Contains("gaming"));
}

TEST_F(AnalyticsTest, FightsAreAlsoProgressionEventsWithDifferentNames)
{
    AnalyticsEvents::StartedCombat(4);
    ASSERT_EQ(AnalyticsClient::Reports().size(), 1u) << "a start sends no custom event";
    EXPECT_EQ(Last().Type, AnalyticsReport::Kind::ProgressionStart);
    EXPECT_EQ(Last().Name, "StartedCombat");
    EXPECT_EQ(Last().Difficulty, 4) << "the day travels in the difficulty field";
    EXPECT_EQ(Last().Source, AnalyticsEvents::UserIdentity());

    AnalyticsEvents::CombatFinished(4, "mohawk", 80, 9, false, 0);
    // One CombatFinished call adds two reports to the start at index 0: the custom one at index 1
    // and the completion at index 2, which Last() returns.
    ASSERT_EQ(AnalyticsClient::Reports().size(), 3u);
    EXPECT_EQ(AnalyticsClient::Reports()[1].Type, AnalyticsReport::Kind::Custom);
    EXPECT_EQ(Last().Type, AnalyticsReport::Kind::ProgressionComplete);
    EXPECT_EQ(Last().Name, "CombatFinishedProgression");
    EXPECT_FALSE(Last().Success);
    EXPECT_EQ(Last().Duration, 80);
    // The comparison covers order as well as values, and a health of 0 must still be listed.
    EXPECT_EQ(Last().SpentResources,
              (std::vector<std::pair<std::string, std::int64_t>>{{"Health", 0}, {"Turns", 9}}));
}

TEST_F(AnalyticsTest, TheUserIdentityIsStableAndKeptInTheStore)
{
    const std::string user = AnalyticsEvents::UserIdentity();
    const auto dash = user.find(" - ");
    // Must stop the test here: npos + 3 wraps around to 2, so the size check below could pass
    // without any separator.
    ASSERT_NE(dash, std::string::npos) << user;
    EXPECT_GT(dash, 0u) << "the device model comes first";
    // The separator is 3 characters long, so a size above dash + 3 means that text follows it.
    EXPECT_GT(user.size(), dash + 3) << "then the identifier";
    EXPECT_EQ(AnalyticsEvents::UserIdentity(), user);

    // The next launch on the same device reports the same user.
    engine::PrefsStore::Save();
    engine::PrefsStore::Close();
    // The path must be the same one, or the store would not find what was saved above.
    engine::PrefsStore::Open(_dir.Path());
    EXPECT_EQ(AnalyticsEvents::UserIdentity(), user);
}

TEST_F(AnalyticsTest, TheListenerSeesEveryReportAndOnlyTheLatestAreKept)
{
    int heard = 0;
    AnalyticsClient::SetListener([&heard](const AnalyticsReport&) { ++heard; });
    // Sends 10 reports more than are kept, each carrying its own number from 0 upwards, so the
    // value shows which ones survive.
    for (size_t i = 0; i < AnalyticsClient::KeptReports + 10; ++i) AnalyticsEvents::TurnEnded(static_cast<int>(i));
    EXPECT_EQ(heard, static_cast<int>(AnalyticsClient::KeptReports + 10));
    ASSERT_EQ(AnalyticsClient::Reports().size(), AnalyticsClient::KeptReports);
    // Numbers 0 to 9 have been dropped, so the oldest report left carries 10.
    EXPECT_EQ(*AnalyticsClient::Reports().front().Find("Turn Duration"), V(I(10)));
}

TEST_F(AnalyticsTest, TimersCountWholeSecondsOfTheGameClock)
{
    // The start is passed in as 100 and the loop runs the clock to just past 163.9. About 63.9
    // seconds have gone by, so the expected 63 shows that the fraction is cut off; rounding would
    // give 64.
    AnalyticsTimer::StartTimer(Timers::Combat, 100.0f);
    while (engine::Time::GameTime() < 163.9f) Frames(1, 0.1f);
    EXPECT_EQ(AnalyticsTimer::EndTimer(Timers::Combat), 63);
    EXPECT_FALSE(AnalyticsTimer::IsRunning(Timers::Combat));

    // The game clock follows the time scale; a restarted timer counts from its new start.
    AnalyticsTimer::StartTimer(Timers::Turn);
    engine::Time::SetTimeScale(0.5f);
    Seconds(4.f);
    EXPECT_TRUE(AnalyticsTimer::IsRunning(Timers::Turn));
    // Restarted without being ended first, which must discard the time counted so far.
    AnalyticsTimer::StartTimer(Timers::Turn);
    Seconds(2.f);
    // Two seconds at half speed are 1 second on the game clock. Unscaled time would give 2, and a
    // restart that kept the earlier 2 game seconds would give 3.
    EXPECT_EQ(AnalyticsTimer::EndTimer(Timers::Turn), 1);
    // The time scale is shared static state, so it is put back once the scaled part is over.
    engine::Time::SetTimeScale(1.f);

    // Ending a timer that is not running is a caller's mistake: 0 and an error line.
    EXPECT_EQ(AnalyticsTimer::EndTimer(Timers::Draft), 0);
    // Exactly one error, so the restart and the two valid ends above must not have logged any.
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
}
