// What storing the run record costs: the main thread's share (the record's text, the store entry,
// the hand-over to the writer) and the time until the new store is durable on the disk.
//   bench_store --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/services/PrefsStore.h"
#include "progression/Highscores.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Save.h"
#include "progression/SaveManager.h"
#include "progression/Settings.h"

using namespace Quorvane::Progression;

namespace {

// A store as it is in the middle of a run: all four records, a run with some drafts and fights.
class StoreFixture {
public:
    StoreFixture()
        : _dir(std::filesystem::temp_directory_path() / ("quorvane-bench-store-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(_dir);
        engine::PrefsStore::Open(_dir.string());
        SaveManager::LoadFromSave<PersistentSaveInfo>();
        SaveManager::LoadFromSave<Highscores>();
        SaveManager::LoadFromSave<Settings>();
        Run = Save(4, 1, 14, 25, 4, {100000007, 200000011, 300000013, 400000019}, {500000023},
                   {600000029, 700000031}, {3, 7, 1, 12}, -1, 61, 17, 44, 840);
        SaveManager::Save(Run);
        engine::PrefsStore::Flush();
    }
    ~StoreFixture()
    {
        engine::PrefsStore::Close();
        std::filesystem::remove_all(_dir);
    }
    Save Run;

private:
    std::filesystem::path _dir;
};

// The main thread's cost: one card played changes the record and stores it.
void BM_StoreRunRecord(benchmark::State& state)
{
    StoreFixture store;
    for (auto _ : state) {
        ++store.Run.TotalCardsUsed;
        SaveManager::Save(store.Run);
    }
    engine::PrefsStore::Flush(); // outside the timed loop
}
BENCHMARK(BM_StoreRunRecord);

// Until durable: the same store followed by waiting for the writer to have it on the disk.
void BM_StoreRunRecordDurable(benchmark::State& state)
{
    StoreFixture store;
    for (auto _ : state) {
        ++store.Run.TotalCardsUsed;
        SaveManager::Save(store.Run);
        engine::PrefsStore::Flush();
    }
}
BENCHMARK(BM_StoreRunRecordDurable)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
