// The store must survive being killed at any instant: a child process stores the run record in a
// tight loop and is killed with SIGKILL at random moments; after each kill the store must open with
// a whole, canonical record no older than the last one the child saw durable and no newer than the
// last one it handed over, and never older than one read after an earlier kill.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <new>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/services/PrefsStore.h"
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

// Written by the child, read by the parent once the child is dead.
struct Progress {
    std::atomic<std::uint64_t> handed{0};  // highest version handed to the store
    std::atomic<std::uint64_t> durable{0}; // highest version the child saw durable (after Flush)
    std::atomic<int> errors{0};            // errors the child's store logged
    char lastLine[512] = {};               // the child's last log line, when it logged errors
};

// A run record that tells its version, with arrays whose length changes so the texts differ in size.
Save RunOf(std::uint64_t version)
{
    Save run;
    run.Day = static_cast<std::int32_t>(version % 5) + 1;
    run.TotalManaUsed = static_cast<std::int32_t>(version);
    for (std::uint64_t i = 0; i < version % 7; ++i) run.DraftedCards.push_back(version * 1000 + i);
    for (std::uint64_t i = 0; i < version % 4; ++i) run.DrawnEnemies.push_back(static_cast<std::int32_t>(i));
    return run;
}

const Settings Marker(VolumeMixerSettings(0.1f, 0.3f, 1.f / 3.f), false);

void StoreInALoop(const std::string& dir, std::uint64_t first, Progress* progress)
{
    PrefsStore::Open(dir);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (std::uint64_t v = first; std::chrono::steady_clock::now() < giveUp; ++v) {
        progress->handed.store(v);
        SaveManager::Save(RunOf(v));
        if (v % 4 == 0) {
            PrefsStore::Flush();
            if (Log::ErrorCount() > 0) {
                std::snprintf(progress->lastLine, sizeof progress->lastLine, "%s", Log::Recent().back().c_str());
                progress->errors.store(Log::ErrorCount());
                continue; // a failed write-out is not durable
            }
            progress->durable.store(v);
        }
    }
}

// The child never returns into the test framework, whatever happens.
[[noreturn]] void StoreUntilKilled(const std::string& dir, std::uint64_t first, Progress* progress)
{
    try {
        StoreInALoop(dir, first, progress);
    } catch (const std::exception& e) {
        std::snprintf(progress->lastLine, sizeof progress->lastLine, "exception: %s", e.what());
        ::_exit(4);
    } catch (...) {
        ::_exit(5);
    }
    ::_exit(3);
}

} // namespace

TEST(SaveCrashTest, KilledAtAnyMomentTheStoreHoldsAWholeRecentRecord)
{
    Log::SetEcho(false, false);
    Log::ResetCounts();
    TempDir dir;
    PrefsStore::Open(dir.Path());
    SaveManager::Save(Marker);
    PrefsStore::Close(); // no writer thread may be running while we fork

    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Progress* progress = new (shared) Progress();

    std::mt19937 gen(std::random_device{}());
    std::uniform_int_distribution<int> pause(0, 5000); // microseconds until the kill
    // The kills are counted, not timed: a busy machine makes each take longer, and the time-out only
    // bounds a run that hangs.
    constexpr int Kills = 250;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    int kills = 0;
    std::uint64_t newestSeen = 0;
    while (kills < Kills && std::chrono::steady_clock::now() < deadline) {
        const std::uint64_t first = progress->handed.load() + 1;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) StoreUntilKilled(dir.Path(), first, progress);
        // The pause counts from the child's first hand-over, so a slow fork (sanitizers) still
        // leaves the kill landing inside the storing loop.
        const auto waitStart = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (progress->handed.load() < first && std::chrono::steady_clock::now() < waitStart)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(pause(gen)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself: exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ", signal "
            << (WIFSIGNALED(status) ? WTERMSIG(status) : -1) << "; " << progress->lastLine;
        ++kills;
        ASSERT_EQ(progress->errors.load(), 0) << progress->lastLine;

        const std::uint64_t handed = progress->handed.load(), durable = progress->durable.load();
        // No lost step: once a store is on the disk there is always a current file, so the reader
        // never falls back to the older generation kept beside it.
        if (newestSeen > 0)
            EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json")) << "no current file after kill " << kills;
        PrefsStore::Open(dir.Path());
        EXPECT_EQ(Log::WarningCount() + Log::ErrorCount(), 0)
            << "after kill " << kills << ": " << (Log::Recent().empty() ? "" : Log::Recent().back());
        EXPECT_EQ(PrefsStore::GetString("Settings"), Marker.ToString()) << "after kill " << kills;
        const std::string text = PrefsStore::GetString("Progression");
        if (text.empty()) {
            EXPECT_EQ(durable, 0u) << "a durable record was lost after kill " << kills;
        } else {
            Save run;
            std::string error;
            ASSERT_TRUE(Save::TryFromJSON(text, run, error)) << text << ": " << error;
            ASSERT_EQ(run.ToString(), text) << "not canonical after kill " << kills;
            const auto version = static_cast<std::uint64_t>(run.TotalManaUsed);
            EXPECT_EQ(run, RunOf(version)) << text;
            EXPECT_GE(version, durable) << "after kill " << kills;
            EXPECT_LE(version, handed) << "after kill " << kills;
            EXPECT_GE(version, newestSeen) << "an older record than one read before, after kill " << kills;
            newestSeen = std::max(newestSeen, version);
        }
        PrefsStore::Close();
        if (HasFailure()) break;
    }
    if (!HasFailure()) EXPECT_EQ(kills, Kills) << "the kills took longer than the time-out";
    EXPECT_GT(newestSeen, 0u) << "the child never got a record written";
    EXPECT_GT(progress->durable.load(), 0u) << "the child never saw a record durable";
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos) << entry.path();
    progress->~Progress();
    ::munmap(shared, sizeof(Progress));
}
