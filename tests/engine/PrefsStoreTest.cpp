/*
 * Exercises the preference store through its static calls and then checks the bytes it leaves on
 * disk. The usual path is Open on a folder, SetString to change the value in memory, Save to hand
 * the whole set over for writing, and Flush before the files are read. Damage is staged by writing
 * files by hand before Open, and failures are judged by the health value and by counts of logged
 * warnings and errors. Store, log counts and the simulated full device are shared by the whole
 * process, so each test has to start and leave them in a known state.
 */
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/DurableFile.h"
#include "engine/services/CanonicalJson.h"
#include "engine/services/PrefsStore.h"

using engine::DurableFile;
using engine::Log;
using engine::PrefsStore;
namespace fs = std::filesystem;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false, false);
        // The tests compare absolute counts, so whatever an earlier test logged has to be cleared
        // first.
        Log::ResetCounts();
    }
    // GoogleTest calls TearDown before it destroys the fixture, so the store is closed while _dir
    // still exists as an object.
    void TearDown() override { PrefsStore::Close(); }

    std::string Current() const { return _dir / "prefs.json"; }
    std::string Prev() const { return _dir / "prefs.json.prev"; }
    std::string Broken() const { return _dir / "prefs.json.broken"; }

    // Writes a store file by hand, as an earlier run would have left it.
    static void WriteStore(const std::string& path, const std::string& key, const std::string& value)
    {
        // Builds a one-pair object with no spaces or newline: key k and value previous give
        // {"k":"previous"}. Both parts go through AppendString, so quotes in them cannot end the
        // JSON string early.
        std::string text = "{";
        engine::CanonicalJson::AppendString(text, key);
        text += ":";
        engine::CanonicalJson::AppendString(text, value);
        TempDir::Write(path, text + "}");
    }

    TempDir _dir;
};

} // namespace

TEST_F(PrefsStoreTest, ValuesSurviveAReopen)
{
    PrefsStore::Open(_dir.Path());
    EXPECT_FALSE(PrefsStore::HasKey("a"));
    EXPECT_EQ(PrefsStore::GetString("a", "fallback"), "fallback");

    // The NUL is appended as a char because a string built from a plain literal would stop there.
    // The rest covers what JSON has to escape, a two-byte UTF-8 letter, and text that looks like
    // JSON itself.
    const std::string awkward = std::string("quote\" back\\ line\n nul") + '\0' + " caf\xc3\xa9 {\"x\":1}";
    PrefsStore::SetString("a", "1");
    PrefsStore::SetString("b", awkward);
    PrefsStore::SetString("gone", "x");
    PrefsStore::DeleteKey("gone");
    PrefsStore::Save();
    PrefsStore::SetString("a", "2"); // the latest value is read at once, before any write-out
    EXPECT_EQ(PrefsStore::GetString("a"), "2");
    PrefsStore::Save();
    PrefsStore::Flush();

    // Opens the same folder again without setting anything, so the checks below test what the file
    // holds rather than the calls above.
    PrefsStore::Open(_dir.Path());
    EXPECT_EQ(PrefsStore::GetString("a"), "2");
    EXPECT_EQ(PrefsStore::GetString("b"), awkward);
    EXPECT_FALSE(PrefsStore::HasKey("gone"));

    nlohmann::json onDisk = nlohmann::json::parse(TempDir::Read(Current()));
    ASSERT_TRUE(onDisk.is_object());
    // Only a and b may be there: a deleted key has to vanish from the file, not stay as an empty
    // or null entry.
    EXPECT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk["b"].get<std::string>(), awkward);
    EXPECT_EQ(Log::ErrorCount() + Log::WarningCount(), 0);
}

TEST_F(PrefsStoreTest, KeepsThePreviousGenerationBesideTheCurrent)
{
    PrefsStore::Open(_dir.Path());
    PrefsStore::SetString("k", "first");
    PrefsStore::Save();
    // Flushing between the two saves makes "first" a generation of its own; without it, the test
    // could not count on that version having reached the disk before "second".
    PrefsStore::Flush();
    PrefsStore::SetString("k", "second");
    PrefsStore::Save();
    PrefsStore::Flush();
    EXPECT_EQ(TempDir::Read(Current()), "{\"k\":\"second\"}");
    EXPECT_EQ(TempDir::Read(Prev()), "{\"k\":\"first\"}");
    EXPECT_FALSE(fs::exists(_dir / "prefs.json.tmp"));
}

// Two values that must move together reach the disk as one version: the previous generation holds
// neither of them, the current one both (a kill could only ever find both or neither).
TEST_F(PrefsStoreTest, ValuesSavedTogetherReachTheDiskAsOneVersion)
{
    PrefsStore::Open(_dir.Path());
    PrefsStore::SetString("run", "day 5");
    PrefsStore::SetString("count", "0");
    PrefsStore::Save();
    PrefsStore::Flush();
    {
        PrefsStore::Together together;
        PrefsStore::SetString("run", "empty");
        PrefsStore::Save();
        // Even an explicit Save and Flush must hold back while the scope is open, or "run" would
        // reach the disk without its matching "count".
        PrefsStore::Flush();
        EXPECT_EQ(TempDir::Read(Current()), "{\"count\":\"0\",\"run\":\"day 5\"}") << "nothing written alone";
        {
            PrefsStore::Together inner; // nested: only the outermost end writes
            PrefsStore::SetString("count", "1");
            PrefsStore::Save();
        }
        PrefsStore::Flush();
        EXPECT_EQ(TempDir::Read(Current()), "{\"count\":\"0\",\"run\":\"day 5\"}");
        EXPECT_EQ(PrefsStore::GetString("run"), "empty") << "reads see the new values at once";
    }
    // No Save follows the scope: its end alone hands both values over, and Flush then waits for
    // that one version. The expected text has count before run although run was set first, so the
    // order of the calls does not show in the file.
    PrefsStore::Flush();
    EXPECT_EQ(TempDir::Read(Current()), "{\"count\":\"1\",\"run\":\"empty\"}");
    EXPECT_EQ(TempDir::Read(Prev()), "{\"count\":\"0\",\"run\":\"day 5\"}");
}

TEST_F(PrefsStoreTest, ManyQuickSavesEndWithTheLastOneOnDisk)
{
    PrefsStore::Open(_dir.Path());
    // Nothing is flushed inside the loop, so saves may come faster than they can be written. Only
    // the end state is fixed: 2001 saves, the last one holding 2000.
    for (int i = 0; i <= 2000; ++i) {
        PrefsStore::SetString("n", std::to_string(i));
        PrefsStore::Save();
    }
    PrefsStore::Flush();
    EXPECT_EQ(TempDir::Read(Current()), "{\"n\":\"2000\"}");
}

TEST_F(PrefsStoreTest, OpeningAnotherFolderWritesOutTheFirstOne)
{
    TempDir other;
    PrefsStore::Open(_dir.Path());
    PrefsStore::SetString("k", "v");
    PrefsStore::Save();
    PrefsStore::Open(other.Path()); // no Flush: Open must not drop what was handed over
    EXPECT_FALSE(PrefsStore::HasKey("k"));
    // Read straight after Open with no wait, so the first folder's file must be complete by the
    // time Open returns.
    EXPECT_EQ(TempDir::Read(Current()), "{\"k\":\"v\"}");
}

TEST_F(PrefsStoreTest, UnreadableStoreFallsBackToThePreviousGenerationAndIsKept)
{
    // Each entry is damaged in its own way: binary bytes, a cut-off string, an array instead of an
    // object, a value that is not a string, an empty file, and a repeated key. The first needs an
    // explicit length because it begins with a NUL; 14 counts its 13 written bytes and the
    // literal's terminator.
    const std::string cases[] = {
        std::string("\x00\xff\xfe garbage \x01", 14),
        "{\"k\":\"trunc",
        "[\"k\",\"v\"]",
        "{\"k\":1}",
        "",
        "{\"k\":\"good\",\"k\":\"later\"}", // the last would silently win over the first
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        // The store lets go of the folder before it is wiped, so nothing from the previous round
        // can be written into the new one.
        PrefsStore::Close();
        fs::remove_all(_dir.Path());
        fs::create_directories(_dir.Path());
        Log::ResetCounts();
        TempDir::Write(Current(), bad);
        WriteStore(Prev(), "k", "previous");

        PrefsStore::Open(_dir.Path());
        EXPECT_EQ(PrefsStore::GetString("k"), "previous");
        EXPECT_EQ(Log::WarningCount(), 1);
        EXPECT_EQ(TempDir::Read(Broken()), bad);
        // The damaged file is moved aside, not copied, which leaves the current name free for the
        // next write-out.
        EXPECT_FALSE(fs::exists(Current()));

        // The next write-out makes a new current store and leaves the broken one alone.
        PrefsStore::SetString("k", "next");
        PrefsStore::Save();
        PrefsStore::Flush();
        EXPECT_EQ(TempDir::Read(Current()), "{\"k\":\"next\"}");
        EXPECT_EQ(TempDir::Read(Broken()), bad);
        EXPECT_EQ(Log::ErrorCount(), 0);
    }
}

TEST_F(PrefsStoreTest, AnEarlierBrokenFileIsNeverReplaced)
{
    TempDir::Write(Broken(), "older damage");
    TempDir::Write(Current(), "new damage");
    PrefsStore::Open(_dir.Path());
    EXPECT_EQ(TempDir::Read(Broken()), "older damage");
    EXPECT_EQ(TempDir::Read(_dir / "prefs.json.broken.1"), "new damage");
}

TEST_F(PrefsStoreTest, CutBetweenTheTwoRenamesReadsThePreviousGeneration)
{
    // Models a stop after the current file became the previous one and before the temporary file
    // took its place: there is no prefs.json. The half-written temporary file must not be read,
    // and a missing current file is not damage, so nothing is logged.
    WriteStore(Prev(), "k", "previous");
    TempDir::Write(_dir / "prefs.json.tmp", "{\"k\":\"half wri");
    PrefsStore::Open(_dir.Path());
    EXPECT_EQ(PrefsStore::GetString("k"), "previous");
    EXPECT_EQ(Log::WarningCount() + Log::ErrorCount(), 0);
}

// What stands in the file's place may be no file at all, or one too large to hold: each is damage,
// and none may block the start or eat memory.
TEST_F(PrefsStoreTest, NotARegularFileOrTooLargeIsKeptAsideAndThePreviousGenerationUsed)
{
    // Opening a FIFO for reading can wait forever for a writer, and /dev/zero never ends. The
    // third file is MaxBytes plus the 8 characters around the value, so it is just over the limit
    // though its JSON is valid. The last is a directory.
    const std::function<void(const std::string&)> cases[] = {
        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
        [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
        [](const std::string& p) { TempDir::Write(p, "{\"k\":\"" + std::string(PrefsStore::MaxBytes, 'x') + "\"}"); },
        [](const std::string& p) { fs::create_directories(p); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        PrefsStore::Close();
        fs::remove_all(_dir.Path());
        fs::create_directories(_dir.Path());
        Log::ResetCounts();
        cases[i](Current());
        WriteStore(Prev(), "k", "previous");
        PrefsStore::Open(_dir.Path());
        EXPECT_EQ(PrefsStore::GetString("k"), "previous");
        EXPECT_EQ(Log::WarningCount(), 1);
        // symlink_status looks at the entry itself, so the moved link counts as present without
        // being followed to its device.
        EXPECT_TRUE(fs::exists(fs::symlink_status(Broken())));
    }
}

TEST_F(PrefsStoreTest, AStoreTooLargeToReadBackIsNeverWritten)
{
    PrefsStore::Open(_dir.Path());
    PrefsStore::SetString("k", "small");
    PrefsStore::Save();
    PrefsStore::Flush();
    // The value alone fills MaxBytes, so the key, quotes and braces push the store over the limit.
    PrefsStore::SetString("k", std::string(PrefsStore::MaxBytes, 'x'));
    PrefsStore::Save();
    PrefsStore::Flush();
    EXPECT_EQ(TempDir::Read(Current()), "{\"k\":\"small\"}");
    EXPECT_EQ(PrefsStore::CurrentHealth(), PrefsStore::Health::Failing);
    EXPECT_EQ(Log::ErrorCount(), 1);
}

TEST_F(PrefsStoreTest, AnUnreadableStoreWithoutPreviousGenerationSaysSo)
{
    TempDir::Write(Current(), "bad current");
    PrefsStore::Open(_dir.Path());
    ASSERT_EQ(Log::WarningCount(), 1);
    // The warning must not promise a fallback that does not exist. The count asserted above also
    // ensures that there is a last log entry to look at.
    EXPECT_EQ(Log::Recent().back().find("previous generation is used"), std::string::npos) << Log::Recent().back();
    EXPECT_NE(Log::Recent().back().find("no previous generation"), std::string::npos) << Log::Recent().back();
}

TEST_F(PrefsStoreTest, BothGenerationsUnreadableStartsEmptyAndKeepsBoth)
{
    TempDir::Write(Current(), "bad current");
    TempDir::Write(Prev(), "bad prev");
    PrefsStore::Open(_dir.Path());
    EXPECT_FALSE(PrefsStore::HasKey("k"));
    EXPECT_EQ(Log::WarningCount(), 2);
    EXPECT_EQ(TempDir::Read(Broken()), "bad current");
    EXPECT_EQ(TempDir::Read(_dir / "prefs.json.prev.broken"), "bad prev");
}

TEST_F(PrefsStoreTest, UnwritableFolderIsReportedOnceAndValuesStayInMemory)
{
    // Root writes through chmod 0555, so a folder below a regular file stands in where that is so.
    TempDir::Write(_dir / "file", "x");
    // No folder can be made below a regular file, whoever runs the test. The second slot stays
    // empty for root and is skipped in the loop.
    std::string dirs[] = {_dir / "file/dir", ""};
    if (::geteuid() != 0) {
        fs::create_directories(_dir / "ro");
        ::chmod((_dir / "ro").c_str(), 0555);
        dirs[1] = _dir / "ro";
    }
    for (const std::string& dir : dirs) {
        if (dir.empty()) continue;
        SCOPED_TRACE(dir);
        Log::ResetCounts();
        PrefsStore::Open(dir);
        for (int i = 0; i < 5; ++i) {
            PrefsStore::SetString("k", std::to_string(i));
            PrefsStore::Save();
            PrefsStore::Flush();
        }
        EXPECT_EQ(PrefsStore::GetString("k"), "4");
        EXPECT_EQ(Log::ErrorCount(), 1);
        PrefsStore::Close();
        // Closing must not report the same failure a second time.
        EXPECT_EQ(Log::ErrorCount(), 1);
    }
    ::chmod((_dir / "ro").c_str(), 0755);
}

TEST_F(PrefsStoreTest, MissingDataFolderIsCreated)
{
    const std::string nested = _dir / "a/b/c";
    PrefsStore::Open(nested);
    PrefsStore::SetString("k", "v");
    PrefsStore::Save();
    PrefsStore::Flush();
    EXPECT_EQ(TempDir::Read(nested + "/prefs.json"), "{\"k\":\"v\"}");
    EXPECT_EQ(PrefsStore::FilePath(), nested + "/prefs.json");
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(PrefsStoreTest, AFolderThatHealsAndBreaksAgainIsReportedAgain)
{
    const std::string blocker = _dir / "file";
    const std::string dir = blocker + "/dir";
    auto store = [](const std::string& v) {
        PrefsStore::SetString("k", v);
        PrefsStore::Save();
        PrefsStore::Flush();
    };
    TempDir::Write(blocker, "x");
    PrefsStore::Open(dir);
    store("1");
    EXPECT_EQ(Log::ErrorCount(), 1);

    fs::remove(blocker); // the folder can be made now
    store("2");
    EXPECT_EQ(TempDir::Read(dir + "/prefs.json"), "{\"k\":\"2\"}");
    EXPECT_EQ(Log::ErrorCount(), 1);

    // By now the blocker is a folder with a store in it, so it takes remove_all to put a plain
    // file back in its place.
    fs::remove_all(blocker);
    TempDir::Write(blocker, "x");
    store("3");
    store("4");
    // One error for each outage, not for each failed save: "1" gave the first, the success of "2"
    // ended that outage, and "3" and "4" share the second.
    EXPECT_EQ(Log::ErrorCount(), 2);
    EXPECT_EQ(PrefsStore::GetString("k"), "4");
}

// A real full device: the failure must be seen however late the kernel tells it.
TEST(DurableFileTest, AWriteToAFullDeviceFailsWithItsCause)
{
    std::string error;
    ASSERT_TRUE(fs::exists("/dev/full"));
    EXPECT_FALSE(DurableFile::WriteSynced("/dev/full", "ok", error));
    // Reads the errno left by WriteSynced, so no call that could change it may be put between the
    // two lines.
    EXPECT_TRUE(DurableFile::IsDeviceFull(errno)) << error;
}

TEST_F(PrefsStoreTest, AProbeSeesAFullDeviceAndRemovesAStaleProbeFile)
{
    TempDir::Write(_dir / ".write-test", "left by a killed run");
    std::string why;
    EXPECT_EQ(PrefsStore::Probe(_dir.Path(), why), PrefsStore::Health::Ok) << why;
    EXPECT_FALSE(fs::exists(_dir / ".write-test"));

    DurableFile::SimulateFullDevice(true);
    // A non-fatal check on purpose of order: an ASSERT that failed here would return with the
    // simulated full device still switched on for later tests.
    EXPECT_EQ(PrefsStore::Probe(_dir.Path(), why), PrefsStore::Health::DeviceFull);
    DurableFile::SimulateFullDevice(false);
    EXPECT_FALSE(fs::exists(_dir / ".write-test"));

    TempDir::Write(_dir / "file", "x");
    EXPECT_EQ(PrefsStore::Probe(_dir / "file/dir", why), PrefsStore::Health::Failing);
}

TEST_F(PrefsStoreTest, AFullDeviceIsToldAndRetriedUntilTheStoreIsWritten)
{
    PrefsStore::Open(_dir.Path());
    PrefsStore::SetString("k", "before");
    PrefsStore::Save();
    PrefsStore::Flush();
    EXPECT_EQ(PrefsStore::CurrentHealth(), PrefsStore::Health::Ok);

    DurableFile::SimulateFullDevice(true);
    PrefsStore::SetString("k", "during");
    PrefsStore::Save();
    PrefsStore::Flush();
    EXPECT_EQ(PrefsStore::CurrentHealth(), PrefsStore::Health::DeviceFull);
    // Retry needs no new SetString or Save; the version that failed is still waiting to be
    // written.
    PrefsStore::Retry();
    PrefsStore::Flush();
    EXPECT_EQ(PrefsStore::CurrentHealth(), PrefsStore::Health::DeviceFull);
    EXPECT_EQ(TempDir::Read(Current()), "{\"k\":\"before\"}"); // the last good store is untouched
    EXPECT_EQ(Log::ErrorCount(), 1);

    DurableFile::SimulateFullDevice(false);
    PrefsStore::Retry();
    PrefsStore::Flush();
    EXPECT_EQ(PrefsStore::CurrentHealth(), PrefsStore::Health::Ok);
    EXPECT_EQ(TempDir::Read(Current()), "{\"k\":\"during\"}");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// When no writer thread can be started (here: too little address space for its stack), Save
// writes the store itself instead of losing it.
TEST_F(PrefsStoreTest, NoThreadToBeHadWritesInline)
{
    // Closed before the fork because a child process gets only the forking thread; a writer thread
    // started earlier would not exist there.
    PrefsStore::Close();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit limit{};
        // The first number in statm is the process's size in pages. The limit is that size plus 2
        // MiB: 5000 pages of 4096 bytes give 20480000 + 2097152 = 22577152 bytes.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (2 << 20);
        // The child leaves through _exit, so the parent's exit handlers and remaining tests do not
        // run twice. Its codes tell the parent what happened: 0 for success, 1 for a logged error,
        // 2 for a limit that could not be set, 3 for an exception.
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
        try {
            PrefsStore::Open(_dir.Path());
            PrefsStore::SetString("k", "inline");
            PrefsStore::Save();
            PrefsStore::Flush();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(Log::ErrorCount() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child's memory is gone, so the file is the proof that the value was written.
    EXPECT_EQ(TempDir::Read(Current()), "{\"k\":\"inline\"}");
}
#endif
