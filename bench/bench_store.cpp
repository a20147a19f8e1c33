// What storing the run record costs: the main thread's share (the record's text, the store entry,
// the hand-over to the writer) and the time until the new store is durable on the disk.
//   bench_store --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/PrefsStore.h"
#include "progression/Highscores.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Save.h"
#include "progression/SaveManager.h"
#include "progression/Settings.h"
#include "progression/StoredFight.h"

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

// A fight at a turn's start as the game stores it: a deck of 16 cards over hand and piles, a
// status on each side, the random generator's state.
StoredFight FightAtTurnStart(const Save& run, int turn)
{
    StoredFight fight;
    fight.Run = run;
    fight.Turn = turn;
    fight.FightSeconds = 40.5f;
    fight.Player = {14, 25, 0, false, {7}, {2}};
    fight.Enemy = {31, 40, 3, false, {4, 11}, {1, 2}};
    fight.EnemyIdentity = 7;
    fight.EnemyLevel = 4;
    fight.EnemyAction = 2;
    fight.Mana = fight.MaxMana = 4;
    fight.Summon = 12;
    fight.SummonScore = 1;
    for (std::uint64_t i = 0; i < 16; ++i) {
        const std::uint64_t key = 100000007 + i * 7919;
        (i < 5 ? fight.Hand : i < 11 ? fight.DrawPile : fight.DiscardPile).push_back(key);
    }
    fight.Random = engine::Random::State();
    return fight;
}

// A turn's start: the generator's state read, the fight's record and its text, the store entry,
// the hand-over to the writer (0: the main thread's cost), or that and the wait until it is on the
// disk (1).
void BM_StoreFight(benchmark::State& state)
{
    StoreFixture store;
    int turn = 0;
    for (auto _ : state) {
        SaveManager::Save(FightAtTurnStart(store.Run, ++turn));
        if (state.range(0) == 1) engine::PrefsStore::Flush();
    }
    engine::PrefsStore::Flush();
}
BENCHMARK(BM_StoreFight)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A card played while a fight is stored: the run record alone changes, but the store written out
// now carries the fight as well (0: the main thread's cost, 1: until durable).
void BM_StoreRunRecordBesideAFight(benchmark::State& state)
{
    StoreFixture store;
    SaveManager::Save(FightAtTurnStart(store.Run, 1));
    for (auto _ : state) {
        ++store.Run.TotalCardsUsed;
        SaveManager::Save(store.Run);
        if (state.range(0) == 1) engine::PrefsStore::Flush();
    }
    engine::PrefsStore::Flush();
}
BENCHMARK(BM_StoreRunRecordBesideAFight)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
