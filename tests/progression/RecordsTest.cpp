/*
 * Checks the saved records as plain values, without an engine or a store. Text and record are
 * converted both ways: exact default texts fix the key names and their order, round trips show
 * that no value is lost, and malformed input has to fall back to the defaults. The remaining tests
 * cover constructor argument order and the properties computed from stored fields. Reading is
 * called on an existing record but returns a new one, so its result has to be assigned.
 */
#include <string>

#include <gtest/gtest.h>

#include "progression/Highscores.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Save.h"
#include "progression/Settings.h"
#include "progression/VolumeMixerSettings.h"

using Quorvane::Core::Settings;
using Quorvane::Core::VolumeMixerSettings;
using namespace Quorvane::Progression;

namespace {

// Compared character by character, so renaming or reordering a field fails the test. A renamed key
// would also no longer match runs already stored.
const std::string DefaultRunText =
    "{\"Day\":0,\"Difficulty\":0,\"RunHealth\":-1,\"MaxHealth\":20,\"MaxMana\":3,\"DraftedCards\":[],"
    "\"PoseCards\":[],\"RemovedCards\":[],\"DrawnEnemies\":[],\"Boss\":-1,\"TotalManaUsed\":0,"
    "\"TotalTurnNum\":0,\"TotalCardsUsed\":0,\"CurrentRunDuration\":0}";

// Written, read back, written again: the same record and the same characters.
template <class T>
void ExpectRoundTrip(const T& record)
{
    // Comparing the text as well as the record catches a field that is written but left out of the
    // equality check.
    const std::string text = record.ToString();
    const T untouched = T::Default();
    const T back = untouched.FromJSON_QV(text);
    EXPECT_EQ(back, record) << text;
    EXPECT_EQ(back.ToString(), text);
    EXPECT_EQ(untouched, T::Default()); // reading builds a new record
}

} // namespace

TEST(RecordsTest, DefaultTextsAndKeys)
{
    EXPECT_EQ(Save::Default().ToString(), DefaultRunText);
    EXPECT_EQ(Save::Default().ToJSON_QV(), DefaultRunText);
    EXPECT_EQ(PersistentSaveInfo::Default().ToString(), "{\"AbandonedRuns\":0,\"FailedRuns\":0,\"SuccessfulRuns\":0}");
    EXPECT_EQ(Highscores::Default().ToString(), "{\"LowestTotalManaUsed\":-1,\"LowestTotalCardsUsed\":-1,"
                                                "\"LowestTotalTurnNum\":-1,\"HighestOverallScore\":0,\"IsValid\":false}");
    EXPECT_EQ(Settings::Default().ToString(),
              "{\"AudioSettings\":{\"Master\":1,\"Music\":1,\"SoundEffects\":1},\"RightHandMode\":true}");
    EXPECT_EQ(VolumeMixerSettings::Default().ToString(), "{\"Master\":1,\"Music\":1,\"SoundEffects\":1}");

    EXPECT_EQ(Save().SaveLoc(), "Progression");
    EXPECT_EQ(PersistentSaveInfo().SaveLoc(), "PersistentSave");
    EXPECT_EQ(Highscores().SaveLoc(), "Highscores");
    EXPECT_EQ(Settings().SaveLoc(), "Settings");
}

TEST(RecordsTest, ConstructorsSetFieldsInOrder)
{
    const Save run(4, 2, 13, 25, 4, {11, 12}, {21}, {31, 32, 33}, {-5, 6}, 9, 40, 12, 35, 300);
    EXPECT_EQ(run.ToString(),
              "{\"Day\":4,\"Difficulty\":2,\"RunHealth\":13,\"MaxHealth\":25,\"MaxMana\":4,\"DraftedCards\":[11,12],"
              "\"PoseCards\":[21],\"RemovedCards\":[31,32,33],\"DrawnEnemies\":[-5,6],\"Boss\":9,"
              "\"TotalManaUsed\":40,\"TotalTurnNum\":12,\"TotalCardsUsed\":35,\"CurrentRunDuration\":300}");

    const Highscores scores(10, 20, 5, 35);
    EXPECT_EQ(scores.LowestTotalManaUsed, 10);
    EXPECT_EQ(scores.LowestTotalCardsUsed, 20);
    EXPECT_EQ(scores.LowestTotalTurnNum, 5);
    EXPECT_EQ(scores.HighestOverallScore, 35);
    // Filling in the scores does not make them valid; the flag has to be set separately.
    EXPECT_FALSE(scores.IsScoreValid());

    const Settings settings(VolumeMixerSettings(0.5f, 0.25f, 0.f), false);
    EXPECT_EQ(settings.ToString(),
              "{\"AudioSettings\":{\"Master\":0.5,\"Music\":0.25,\"SoundEffects\":0},\"RightHandMode\":false}");
}

TEST(RecordsTest, DerivedProperties)
{
    struct Case {
        int abandoned, failed, successful, total, completed;
    };
    // Abandoned runs count towards the total but not as completed: 3, 1 and 4 give 8 in total and
    // 1 + 4 = 5 completed.
    for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{1, 0, 0, 1, 0}, Case{0, 2, 0, 2, 2}, Case{3, 1, 4, 8, 5}}) {
        PersistentSaveInfo info;
        info.AbandonedRuns = c.abandoned;
        info.FailedRuns = c.failed;
        info.SuccessfulRuns = c.successful;
        EXPECT_EQ(info.TotalRuns(), c.total);
        EXPECT_EQ(info.HasTotalRuns(), c.total > 0);
        EXPECT_EQ(info.CompletedRuns(), c.completed);
        EXPECT_EQ(info.HasCompletedRun(), c.completed > 0);
    }
    const VolumeMixerSettings mix(0.5f, 0.5f, 1.f);
    // A channel is scaled by the master volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(mix.ScaledMusic(), 0.25f);
    EXPECT_FLOAT_EQ(mix.ScaledSoundEffects(), 0.5f);

    VolumeMixerSettings copy = mix; // a value: changing the copy leaves the original
    copy.Master = 0.f;
    EXPECT_EQ(mix.Master, 0.5f);
    EXPECT_EQ(copy.ScaledMusic(), 0.f);
}

TEST(RecordsTest, EachRecordRoundTrips)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would not give an int.
    ExpectRoundTrip(Save(5, 1, 7, 25, 4, {999999999, 1000000008, 0}, {42}, {1}, {-2147483647 - 1, 2147483647, 0}, 3,
                         2147483647, 1, 2, 3));
    ExpectRoundTrip(Save::Default());
    PersistentSaveInfo info;
    info.AbandonedRuns = 2;
    info.FailedRuns = 5;
    info.SuccessfulRuns = 1;
    ExpectRoundTrip(info);
    Highscores scores(3, 4, 5, 12);
    scores.IsValid = true;
    ExpectRoundTrip(scores);
    // Values such as 0.1f and one third have no exact decimal form, so the text needs enough
    // digits to give back the same float.
    ExpectRoundTrip(Settings(VolumeMixerSettings(0.1f, 1.f / 3.f, 1e-7f), false));
    ExpectRoundTrip(Settings(VolumeMixerSettings(0.3f, -0.f, 0.7f), true));
}

TEST(RecordsTest, MalformedTextReadsAsTheDefaultWithoutThrowing)
{
    // Apart from broken syntax and wrong types, several entries sit just outside a range:
    // 2147483648 is one above the largest int, 18446744073709551616 one above the largest 64-bit
    // unsigned value, and 1e39 fits a double but not a float. The last entry nests 50000 levels
    // deep, which could exhaust the stack of a parser that recurses without a limit.
    const std::string cases[] = {
        "",
        "garbage",
        "[1,2]",
        "{\"Day\":",
        "{\"Day\":\"3\"}",
        "{\"Day\":2147483648}",
        "{\"Day\":1e400}",
        "{\"DraftedCards\":[-1]}",
        "{\"DraftedCards\":[18446744073709551616]}",
        "{\"AudioSettings\":{\"Master\":1e39}}",
        std::string(50000, '{'),
    };
    // Both record types read each text, so an entry aimed at one of them also shows that the other
    // ignores keys it does not know.
    for (const std::string& text : cases) {
        Save run;
        Settings settings;
        EXPECT_NO_THROW(run = Save().FromJSON_QV(text));
        EXPECT_NO_THROW(settings = Settings().FromJSON_QV(text));
        EXPECT_EQ(run, Save::Default()) << text.substr(0, 40);
        EXPECT_EQ(settings, Settings::Default()) << text.substr(0, 40);
    }
}
