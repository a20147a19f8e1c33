// What the device's analytics log costs the main thread: one reported card play (the report, its
// line, the append), beside storing the run record as the anchor of the same run; and folding a log
// grown to the size that sets folding off (a run's end, never a frame of a fight).
//   bench_analytics_log --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "analytics/AnalyticsEvents.h"
#include "analytics/AnalyticsLog.h"
#include "engine/platform/DurableFile.h"
#include "engine/services/PrefsStore.h"
#include "progression/Save.h"
#include "progression/SaveManager.h"

using namespace Quorvane;

namespace {

class LogFixture {
public:
    LogFixture() : _dir(std::filesystem::temp_directory_path() / ("quorvane-bench-log-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(_dir);
        engine::PrefsStore::Open(_dir.string());
        AnalyticsLog::Forget();
    }
    ~LogFixture()
    {
        engine::PrefsStore::Close();
        AnalyticsLog::Forget();
        AnalyticsClient::Clear();
        std::filesystem::remove_all(_dir);
    }
    std::string Dir() const { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

void BM_StoreRunRecordAnchor(benchmark::State& state)
{
    LogFixture log;
    Progression::Save run(4, 1, 14, 25, 4, {100000007, 200000011}, {500000023}, {}, {3, 7, 1, 12}, -1, 61, 17, 44, 840);
    for (auto _ : state) {
        ++run.TotalCardsUsed;
        Progression::SaveManager::Save(run);
    }
    engine::PrefsStore::Flush();
}
BENCHMARK(BM_StoreRunRecordAnchor);

void BM_ReportCardPlayed(benchmark::State& state)
{
    LogFixture log;
    for (auto _ : state) AnalyticsEvents::CardPlayed("Crimping Iron");
    // The log only grows here (no run ends), so the rare fold before MaxBytes is part of the figure.
}
BENCHMARK(BM_ReportCardPlayed);

// A log just past the threshold: listed runs, then the raw plays of the run under way.
std::string GrownLog()
{
    RunHistory history;
    for (int i = 0; i < 40; ++i) {
        RunRecord run;
        run.Result = "Lost";
        run.Difficulty = "medium";
        run.Deck = std::vector<std::string>(18, "Crimping Iron");
        run.CardsPlayed = {{"Snip", 40}, {"Cape On", 30}, {"Crimping Iron", 12}};
        history.Runs.push_back(run);
    }
    std::string text = history.FoldedText(AnalyticsLog::KeptRuns, 1790000000);
    AnalyticsReport play;
    play.Type = AnalyticsReport::Kind::Local;
    play.Name = "CardPlayed";
    play.Parameters = {{"Card", std::string("Snip")}};
    while (text.size() < AnalyticsLog::CompactAbove) text += AnalyticsLog::LineOf(play, 1790000000);
    return text;
}

void BM_FoldLogAtThreshold(benchmark::State& state)
{
    LogFixture log;
    const std::string grown = GrownLog();
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        engine::DurableFile::WriteSynced(AnalyticsLog::PathIn(log.Dir()), grown, error);
        state.ResumeTiming();
        AnalyticsLog::Compact(log.Dir());
    }
    state.counters["bytes"] = static_cast<double>(grown.size());
}
BENCHMARK(BM_FoldLogAtThreshold)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
