/*
 * Checks how run, lifetime, highscore and settings records are stored and read back, through the
 * process-wide PrefsStore and through a backend with one file per record. The fixture opens the
 * store on a fresh temporary folder for each test, and tests play a restart by flushing and
 * opening the same folder again. On the store path a text counts only if it equals what ToString
 * would write; other texts give way to the default. The file backend's Load is more lenient, while
 * TryLoad is strict on both.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/PrefsStore.h"
#include "progression/Highscores.h"
#include "progression/JsonSaveHandler.h"
#include "progression/KeyValueSaveHandler.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Save.h"
#include "progression/SaveManager.h"
#include "progression/Settings.h"
#include "tests/engine/TempDir.h"

using engine::Log;
using engine::PrefsStore;
using Quorvane::Core::Settings;
using Quorvane::Core::VolumeMixerSettings;
using namespace Quorvane::Progression;

namespace {

class SaveStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false, false);
        // The counts are global, so errors logged by an earlier test would otherwise fail the
        // ErrorCount checks here.
        Log::ResetCounts();
        PrefsStore::Open(_dir.Path());
    }
    // Runs before the fixture's members are destroyed, so the store is closed while _dir still
    // exists.
    void TearDown() override { PrefsStore::Close(); }

    // The text edits in NonCanonicalRunTextIsReplacedByTheDefault look for this run's values, such
    // as Day 3, duration 95 and [101,202], so a change here must be carried over there.
    static Save SomeRun() { return Save(3, 1, 12, 25, 4, {101, 202}, {303}, {404}, {7, 2}, -1, 17, 6, 14, 95); }

    template <class T>
    void ExpectEmptyStoreGivesDefault()
    {
        const std::string key = T::Default().SaveLoc();
        // A key already present would make the load below prove nothing about defaults. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_FALSE(PrefsStore::HasKey(key));
        // Loading has a side effect: the default is not just returned but also stored under the
        // key, which the next check reads.
        EXPECT_EQ(SaveManager::LoadFromSave<T>(), T::Default());
        EXPECT_EQ(PrefsStore::GetString(key), T::Default().ToString());
    }

    TempDir _dir;
};

} // namespace

TEST_F(SaveStorageTest, EmptyStoreGivesAndStoresEveryDefault)
{
    ExpectEmptyStoreGivesDefault<Save>();
    ExpectEmptyStoreGivesDefault<PersistentSaveInfo>();
    ExpectEmptyStoreGivesDefault<Highscores>();
    ExpectEmptyStoreGivesDefault<Settings>();

    // ... and they are on the disk for the next start.
    PrefsStore::Flush();
    PrefsStore::Open(_dir.Path());
    // The keys are spelled out instead of taken from SaveLoc, so a renamed key fails here; records
    // stored under the old name would no longer be found.
    for (const char* key : {"Progression", "PersistentSave", "Highscores", "Settings"})
        EXPECT_TRUE(PrefsStore::HasKey(key)) << key;
}

TEST_F(SaveStorageTest, SavedRecordsLoadBackEqualAfterARestart)
{
    // Neither 0.1 nor 1/3 has an exact binary form, so these compare equal after the restart only
    // if the text carries enough digits to give back the same float.
    Settings settings(VolumeMixerSettings(0.1f, 1.f / 3.f, 0.3f), false);
    Highscores scores(9, 14, 6, 29);
    scores.IsValid = true;
    SaveManager::Save(SomeRun());
    SaveManager::Save(settings);
    SaveManager::Save(scores);
    PrefsStore::Flush();
    PrefsStore::Open(_dir.Path());
    EXPECT_EQ(SaveManager::LoadFromSave<Save>(), SomeRun());
    EXPECT_EQ(SaveManager::LoadFromSave<Settings>(), settings);
    EXPECT_EQ(SaveManager::LoadFromSave<Highscores>(), scores);
}

TEST_F(SaveStorageTest, TwoSavesOfTheSameRecordLeaveTheSameText)
{
    const Save run = SomeRun();
    SaveManager::Save(run);
    // A copy of the text, so the check after the second save does not compare the store with
    // itself.
    const std::string first = PrefsStore::GetString("Progression");
    SaveManager::Save(run);
    EXPECT_EQ(PrefsStore::GetString("Progression"), first);
    EXPECT_EQ(first, run.ToString());
}

TEST_F(SaveStorageTest, NonCanonicalRunTextIsReplacedByTheDefault)
{
    const std::string good = SomeRun().ToString();
    // Edits the first match in a copy of the good text. The searched part must occur: otherwise
    // find gives npos and replace throws std::out_of_range, which fails the test.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Several of these parse to the very values of SomeRun, such as "Day": 3 with a space, or the
    // trailing newline. They are refused for their spelling alone, so comparing parsed values
    // would not be enough.
    const std::string cases[] = {
        replaced("\"Day\":3", "\"Day\": 3"),                      // one space after a colon
        replaced("\"Day\":3,\"Difficulty\":1", "\"Difficulty\":1,\"Day\":3"), // another member order
        replaced(",\"CurrentRunDuration\":95", ""),              // a member missing
        replaced("}", ",\"Extra\":1}"),                          // an unknown member
        replaced("\"Day\":3", "\"Day\":3.0"),                    // another written form of a number
        replaced("\"Boss\":-1", "\"Boss\":-1e0"),
        replaced("[101,202]", "[101, 202]"),
        replaced("\"Day\":3", "\"Day\":\"3\""),
        good + "\n",
        " " + good,
        good.substr(0, good.size() - 1),                          // unparsable
        "garbage",
        "null",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Log::ResetCounts();
        PrefsStore::SetString("Progression", text);
        EXPECT_EQ(SaveManager::LoadFromSave<Save>(), Save::Default());
        EXPECT_EQ(PrefsStore::GetString("Progression"), Save::Default().ToString());
        // Falling back is silent, even for text that does not parse at all.
        EXPECT_EQ(Log::ErrorCount() + Log::WarningCount(), 0);
    }
    // The canonical text itself is accepted.
    PrefsStore::SetString("Progression", good);
    // Without this the cases above would also pass if every text were refused.
    EXPECT_EQ(SaveManager::LoadFromSave<Save>(), SomeRun());
    EXPECT_EQ(PrefsStore::GetString("Progression"), good);
}

TEST_F(SaveStorageTest, NonCanonicalSettingsTextIsReplacedByTheDefault)
{
    // 1.0 and 0.10000000149 read as the same floats as 1 and 0.1, and -0 compares equal to 0, yet
    // none is the canonical spelling. The other two have a null and a missing Master.
    const std::string cases[] = {
        "{\"AudioSettings\":{\"Master\":1.0,\"Music\":1,\"SoundEffects\":1},\"RightHandMode\":true}",
        "{\"AudioSettings\":{\"Master\":0.10000000149,\"Music\":1,\"SoundEffects\":1},\"RightHandMode\":false}",
        "{\"AudioSettings\":{\"Master\":null,\"Music\":1,\"SoundEffects\":1},\"RightHandMode\":false}",
        "{\"AudioSettings\":{\"Master\":-0,\"Music\":1,\"SoundEffects\":1},\"RightHandMode\":false}",
        "{\"AudioSettings\":{\"Music\":1,\"SoundEffects\":1},\"RightHandMode\":false}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        PrefsStore::SetString("Settings", text);
        EXPECT_EQ(SaveManager::LoadFromSave<Settings>(), Settings::Default());
        EXPECT_EQ(PrefsStore::GetString("Settings"), Settings::Default().ToString());
    }
}

TEST_F(SaveStorageTest, JsonBackendKeepsOneFilePerRecordInTheDataFolder)
{
    // The handler is given no folder, yet its files land in data below the folder that SetUp
    // opened the store on.
    JsonSaveHandler files;
    EXPECT_EQ(files.Load<Save>(), Save::Default()); // no file yet: default, nothing written, no message
    EXPECT_FALSE(std::filesystem::exists(_dir / "data"));

    files.Save(SomeRun());
    EXPECT_EQ(TempDir::Read(_dir / "data/Progression"), SomeRun().ToString());
    EXPECT_EQ(files.Load<Save>(), SomeRun());

    // This backend does not test the text for being canonical.
    TempDir::Write(_dir / "data/Progression", "{\"Day\": 2}");
    // Members absent from the text keep the values of a default-constructed Save, so only Day
    // differs.
    Save expected;
    expected.Day = 2;
    EXPECT_EQ(files.Load<Save>(), expected);

    // An empty file counts as no record: the default comes back without an error, unlike the
    // garbage in the next test.
    TempDir::Write(_dir / "data/Progression", "");
    EXPECT_EQ(files.Load<Save>(), Save::Default());
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_FALSE(PrefsStore::HasKey("Progression")); // the key-value store is not involved
}

TEST_F(SaveStorageTest, JsonBackendReportsFailuresAndCarriesOn)
{
    JsonSaveHandler files;
    const std::string path = _dir / "data/Highscores";

    // A plain file named data blocks every path below it, whatever rights the user running the
    // tests has.
    TempDir::Write(_dir / "data", "a file where the folder should be");
    files.Save(Highscores(1, 2, 3, 6));
    EXPECT_EQ(Log::ErrorCount(), 1);
    // The wording, spelling included, must match the handler's message letter for letter.
    EXPECT_TRUE(Log::Contains("Error occured when trying to save data from " + path + " giving the exception "));

    // The plain file has to go first, since a folder cannot be created under a name that is taken.
    std::filesystem::remove(_dir / "data");
    std::filesystem::create_directories(_dir / "data");
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // The order matters: the folder case removes the file that the case before it left at the same
    // path.
    const Case cases[] = {
        {"garbage", [&] { TempDir::Write(path, "not json"); }},
        {"not an object", [&] { TempDir::Write(path, "[1]"); }},
        {"a folder", [&] { std::filesystem::remove(path); std::filesystem::create_directories(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ResetCounts();
        c.arrange();
        EXPECT_EQ(files.Load<Highscores>(), Highscores::Default());
        EXPECT_EQ(Log::ErrorCount(), 1);
        const std::string prefix = "Error occured when trying to load data from " + path + " giving the exception ";
        // Calling back() on an empty list would be undefined, so the test stops here if nothing
        // was logged.
        ASSERT_FALSE(Log::Recent().empty());
        const std::string& line = Log::Recent().back();
        // rfind from position 0 tests for a prefix: it gives 0 on a match and npos otherwise.
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        EXPECT_GT(line.size(), prefix.size()) << "the failure is described";
    }
}

// A record that is only there for a while (the stored fight): reading it never writes a default in
// its place, a text that is not its own is refused, and removing it leaves nothing behind. Both
// backends.
TEST_F(SaveStorageTest, ARecordThatMayBeAbsentIsReadWithoutWritingAndCanBeRemoved)
{
    KeyValueSaveHandler store;
    JsonSaveHandler files;
    // holdsIt and writeText go around the handler, so what it claims is checked against the
    // storage itself. The handler is held by reference and must outlive the table.
    struct Backend {
        const char* name;
        ISaveHandler& handler;
        std::function<bool()> holdsIt;
        std::function<void(const std::string&)> writeText;
    };
    const Backend backends[] = {
        {"key-value store", store, [] { return PrefsStore::HasKey("Progression"); },
         [](const std::string& text) { PrefsStore::SetString("Progression", text); }},
        {"files", files, [this] { return std::filesystem::exists(_dir / "data/Progression"); },
         [this](const std::string& text) { TempDir::Write(_dir / "data/Progression", text); }},
    };
    for (const Backend& b : backends) {
        SCOPED_TRACE(b.name);
        Save read;
        std::string why;
        EXPECT_FALSE(b.handler.TryLoad(read, why));
        EXPECT_FALSE(b.holdsIt()) << "nothing is written in its place";

        b.handler.Save(SomeRun());
        EXPECT_TRUE(b.handler.TryLoad(read, why)) << why;
        EXPECT_EQ(read, SomeRun());

        // The file backend's Load accepts this same text, but TryLoad must refuse it.
        b.writeText("{\"Day\": 2}");
        EXPECT_FALSE(b.handler.TryLoad(read, why));
        // read still held SomeRun from the successful load. A refusal resets it to the default, so
        // neither the old Day 3 nor the refused Day 2 remains.
        EXPECT_EQ(read, Save::Default());

        b.handler.Remove("Progression");
        EXPECT_FALSE(b.holdsIt());
        EXPECT_FALSE(b.handler.TryLoad(read, why));
    }
    // Neither an absent record nor a refused one is logged as an error.
    EXPECT_EQ(Log::ErrorCount(), 0);
}
