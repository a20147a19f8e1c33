/*
 * Turns analytics reports into JSON lines appended to a log, and reads such a log back as a run
 * history. Write builds a line with LineOf and appends it, keeping the folder and byte count in
 * one shared OpenLog so the size limit is checked without asking the disk for each line. Parse
 * replays a text from the top: raw events gather into the open run until RunEnded closes it, while
 * history lines restore what was folded earlier. Folding is Parse followed by FoldedText, so RunOf
 * and TotalsOf must be able to read whatever the ToJson methods write.
 */
#include "analytics/AnalyticsLog.h"

#include <algorithm>
#include <ctime>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/platform/DurableFile.h"
#include "engine/services/PrefsStore.h"
#include "progression/RunScore.h"

namespace Quorvane {

using engine::DurableFile;
using Json = nlohmann::ordered_json;

namespace {

// What the writer knows of the log it appends to; learnt at its first line of a launch.
struct OpenLog {
    // The folder that Size belongs to; when the data folder differs from it, Write measures the
    // file again.
    std::string Dir;
    long long Size = -1; // -1: not looked at yet
    bool Warned = false;
    bool Full = false; // folded and still no room: lines are left out until the next launch
};

OpenLog& Open()
{
    static OpenLog log;
    return log;
}

// None of these names is "history", which is how Parse tells raw lines from folded ones; a new
// kind must not take that name.
const char* KindName(const AnalyticsReport& r)
{
    switch (r.Type) {
    case AnalyticsReport::Kind::Custom: return "custom";
    case AnalyticsReport::Kind::ProgressionStart: return "progressionStart";
    case AnalyticsReport::Kind::ProgressionComplete: return "progressionComplete";
    case AnalyticsReport::Kind::Local: return "local";
    }
    return "custom";
}

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Throws on a missing key or a value that is not a number; Parse catches that and counts the line
// as skipped.
int Count(const Json& j, const char* key) { return j.at(key).get<int>(); }

// A negative best means none yet, so the first value is taken: -1 with 240 gives 240, then 310
// changes nothing and 200 replaces it.
void KeepLowest(int& best, int value)
{
    if (best < 0 || value < best) best = value;
}

void AddCounts(std::map<std::string, int>& into, const std::map<std::string, int>& from)
{
    // A name that is new to `into` is created at 0 by the index operator, then added to.
    for (const auto& [name, n] : from) engine::AddSaturating(into[name], n);
}

// Counts played again after a resume come off once.
void TakeBack(std::map<std::string, int>& from, const std::map<std::string, int>& replayed)
{
    for (const auto& [name, n] : replayed) {
        auto it = from.find(name);
        if (it == from.end()) continue;
        // The subtraction is capped at what is there: 2 plays with 3 to take back leaves 0, not
        // -1, and the emptied entry is then erased.
        it->second -= std::min(it->second, n);
        if (it->second == 0) from.erase(it);
    }
}

std::map<std::string, int> CountsOf(const Json& j)
{
    std::map<std::string, int> out;
    for (const auto& [name, n] : j.items()) out[name] = n.get<int>();
    return out;
}

Json CountsJson(const std::map<std::string, int>& counts)
{
    // Starting from an object makes an empty map come out as {} instead of null.
    Json j = Json::object();
    for (const auto& [name, n] : counts) j[name] = n;
    return j;
}

// A raw event line of the run under way: what it adds to the run being gathered. True when it
// closes the run.
bool Gather(const Json& line, RunRecord& run)
{
    const std::string& event = line.at("event").get_ref<const std::string&>();
    const std::int64_t t = line.at("t").get<std::int64_t>();
    // The first line after the previous run closed gives the start time, whatever its event. A
    // Started other than 0 is also what tells FoldedText that there is an open run to write.
    if (run.Started == 0) run.Started = t;
    const Json* params = line.contains("params") ? &line.at("params") : nullptr;
    // A line without params yields empty text and zeros, but params lacking the key asked for
    // throw, and Parse then drops the whole line's effect.
    auto text = [&](const char* key) { return params ? params->at(key).get<std::string>() : std::string(); };
    auto number = [&](const char* key) { return params ? params->at(key).get<int>() : 0; };
    if (event == "CardPlayed") {
        const std::string card = text("Card");
        engine::AddSaturating(run.CardsPlayed[card], 1);
        // The play is counted a second time in the newest turn's tally, so that a later resume
        // knows how much to subtract. Plays before the first TurnStored line have no tally and
        // stay counted.
        if (!run.RecentTurns.empty()) engine::AddSaturating(run.RecentTurns.back().Cards[card], 1);
    } else if (event == "DemonSummoned") {
        const std::string demon = text("Demon");
        engine::AddSaturating(run.Demons[demon], 1);
        if (!run.RecentTurns.empty()) engine::AddSaturating(run.RecentTurns.back().Demons[demon], 1);
    } else if (event == "TurnStored") {
        run.RecentTurns.push_back(TurnTally{number("Day"), number("Turn"), {}, {}});
        // With turns 3 and 4 held, storing turn 5 drops turn 3; a resume at turn 3 would then find
        // no tally and leave the counts alone.
        if (run.RecentTurns.size() > RunRecord::KeptTurns) run.RecentTurns.erase(run.RecentTurns.begin());
    } else if (event == "FightResumed") {
        const int day = number("Day"), turn = number("Turn");
        // The search runs from the newest tally back, so if a day and turn were stored twice the
        // later one is used.
        auto from = std::find_if(run.RecentTurns.rbegin(), run.RecentTurns.rend(),
                                 [&](const TurnTally& t) { return t.Day == day && t.Turn == turn; });
        if (from != run.RecentTurns.rend()) {
            // The base of a reverse iterator points one past its element, hence the step back to
            // get a forward iterator to the same tally.
            const auto first = std::prev(from.base());
            // Later turns are played again too, so their tallies come off as well. If a card
            // counts 7 in the run, with 2 plays in the resumed turn and 1 in the next, 4 remain.
            for (auto it = first; it != run.RecentTurns.end(); ++it) {
                TakeBack(run.CardsPlayed, it->Cards);
                TakeBack(run.Demons, it->Demons);
            }
            run.RecentTurns.erase(first, run.RecentTurns.end());
        }
    } else if (event == "RunEnded") {
        // Tallies only serve a resume, which a finished run cannot have; emptied, they are also
        // left out of its stored line.
        run.RecentTurns.clear();
        run.Ended = t;
        run.Result = text("Result");
        run.Difficulty = text("Difficulty");
        run.Day = number("Day");
        run.ManaUsed = number("Mana Used");
        run.CardsUsed = number("Cards Used");
        run.Turns = number("Turns");
        run.Duration = number("Duration");
        run.Deck.clear();
        const std::string deck = text("Deck");
        // The deck arrives as one string with a card per line. "A\nB\nB" gives three entries, so
        // duplicates survive, and a newline at the very end adds no empty entry.
        for (size_t from = 0; from < deck.size();) {
            size_t to = deck.find('\n', from);
            if (to == std::string::npos) to = deck.size();
            run.Deck.push_back(deck.substr(from, to - from));
            from = to + 1;
        }
        return true;
    }
    return false;
}

RunRecord RunOf(const Json& j)
{
    RunRecord r;
    r.Started = j.at("started").get<std::int64_t>();
    r.Ended = j.at("ended").get<std::int64_t>();
    r.Result = j.at("result").get<std::string>();
    r.Difficulty = j.at("difficulty").get<std::string>();
    r.Day = Count(j, "day");
    r.ManaUsed = Count(j, "manaUsed");
    r.CardsUsed = Count(j, "cardsUsed");
    r.Turns = Count(j, "turns");
    r.Duration = Count(j, "duration");
    r.Deck = j.at("deck").get<std::vector<std::string>>();
    r.Demons = CountsOf(j.at("demons"));
    r.CardsPlayed = CountsOf(j.at("cardsPlayed"));
    // The one optional field: ToJson leaves it out when there are no tallies, while any other
    // missing key throws.
    if (j.contains("recentTurns"))
        for (const Json& t : j.at("recentTurns"))
            r.RecentTurns.push_back(
                TurnTally{Count(t, "day"), Count(t, "turn"), CountsOf(t.at("cards")), CountsOf(t.at("demons"))});
    return r;
}

// A history line: when it was written, then the record's own fields.
Json HistoryLine(const char* event, const Json& fields, std::int64_t now)
{
    Json line{{"t", now}, {"kind", "history"}, {"event", event}};
    // update overwrites keys of the same name, so a record must not have fields called t, kind or
    // event.
    line.update(fields);
    return line;
}

LifetimeTotals TotalsOf(const Json& j)
{
    LifetimeTotals t;
    t.Runs = Count(j, "runs");
    t.Won = Count(j, "won");
    t.Lost = Count(j, "lost");
    t.Abandoned = Count(j, "abandoned");
    t.WinsByDifficulty = CountsOf(j.at("winsByDifficulty"));
    t.BestScore = Count(j, "bestScore");
    t.FewestMana = Count(j, "fewestMana");
    t.FewestCards = Count(j, "fewestCards");
    t.FewestTurns = Count(j, "fewestTurns");
    t.CardsPlayed = CountsOf(j.at("cardsPlayed"));
    return t;
}

void WarnOnce(const std::string& why)
{
    // The flag is shared by every kind of failure: after the first warning, later ones stay silent
    // until Forget or a restart.
    if (Open().Warned) return;
    Open().Warned = true;
    engine::Log::Warning("analytics log: " + why);
}

// Rewrites the log folded; the size the writer keeps follows.
bool CompactIn(const std::string& dir)
{
    const std::string path = AnalyticsLog::PathIn(dir);
    std::string text, error;
    // Only Failed stops the fold. An empty text goes on and produces a file with just a Lifetime
    // line of default values.
    if (DurableFile::ReadAll(path, text, error) == DurableFile::ReadResult::Failed) {
        WarnOnce(error);
        return false;
    }
    const std::string folded = RunHistory::Parse(text).FoldedText(AnalyticsLog::KeptRuns, Now());
    const std::string temp = path + ".tmp";
    // The order matters: the new content is synced before the rename makes it the log, and the
    // folder is synced afterwards so that the rename itself lasts.
    if (!DurableFile::WriteSynced(temp, folded, error) || !DurableFile::Rename(temp, path, error) ||
        !DurableFile::SyncDir(dir, error)) {
        // The removal gets its own error string, so the warning still names the step that failed
        // first.
        std::string ignored;
        DurableFile::Remove(temp, ignored);
        WarnOnce(error);
        return false;
    }
    // Compact may be called for a folder other than the one being written; its size must not
    // replace the writer's.
    if (Open().Dir == dir) Open().Size = static_cast<long long>(folded.size());
    return true;
}

} // namespace

int RunRecord::Score() const { return Progression::RunScore(ManaUsed, CardsUsed, Turns); }

Json RunRecord::ToJson() const
{
    Json j{{"started", Started},
           {"ended", Ended},
           {"result", Result},
           {"difficulty", Difficulty},
           {"day", Day},
           {"manaUsed", ManaUsed},
           {"cardsUsed", CardsUsed},
           {"turns", Turns},
           {"duration", Duration},
           {"deck", Deck},
           {"demons", CountsJson(Demons)},
           {"cardsPlayed", CountsJson(CardsPlayed)}};
    if (!RecentTurns.empty()) {
        Json turns = Json::array();
        for (const TurnTally& t : RecentTurns)
            turns.push_back(Json{{"day", t.Day}, {"turn", t.Turn}, {"cards", CountsJson(t.Cards)}, {"demons", CountsJson(t.Demons)}});
        j["recentTurns"] = std::move(turns);
    }
    return j;
}

Json LifetimeTotals::ToJson() const
{
    return Json{{"runs", Runs},
                {"won", Won},
                {"lost", Lost},
                {"abandoned", Abandoned},
                {"winsByDifficulty", CountsJson(WinsByDifficulty)},
                {"bestScore", BestScore},
                {"fewestMana", FewestMana},
                {"fewestCards", FewestCards},
                {"fewestTurns", FewestTurns},
                {"cardsPlayed", CountsJson(CardsPlayed)}};
}

void LifetimeTotals::Add(const RunRecord& run)
{
    engine::AddSaturating(Runs, 1);
    // The lows are taken from wins alone, since a run that ended early would otherwise hold them
    // with its small counts.
    if (run.Won()) {
        engine::AddSaturating(Won, 1);
        engine::AddSaturating(WinsByDifficulty[run.Difficulty], 1);
        KeepLowest(BestScore, run.Score());
        KeepLowest(FewestMana, run.ManaUsed);
        KeepLowest(FewestCards, run.CardsUsed);
        KeepLowest(FewestTurns, run.Turns);
    } else if (run.Result == "Lost") {
        engine::AddSaturating(Lost, 1);
    } else {
        // Any result other than "Won" or "Lost" lands here, so every run added falls under exactly
        // one outcome.
        engine::AddSaturating(Abandoned, 1);
    }
    AddCounts(CardsPlayed, run.CardsPlayed);
}

void LifetimeTotals::Add(const LifetimeTotals& other)
{
    engine::AddSaturating(Runs, other.Runs);
    engine::AddSaturating(Won, other.Won);
    engine::AddSaturating(Lost, other.Lost);
    engine::AddSaturating(Abandoned, other.Abandoned);
    AddCounts(WinsByDifficulty, other.WinsByDifficulty);
    // The other side's -1 means it has no wins and must be passed over: KeepLowest would see it as
    // lower than 240 and wipe out the real best.
    for (auto [best, theirs] : {std::pair{&BestScore, other.BestScore}, std::pair{&FewestMana, other.FewestMana},
                                std::pair{&FewestCards, other.FewestCards}, std::pair{&FewestTurns, other.FewestTurns}})
        if (theirs >= 0) KeepLowest(*best, theirs);
    AddCounts(CardsPlayed, other.CardsPlayed);
}

std::vector<std::pair<std::string, int>> LifetimeTotals::MostPlayed(std::size_t count) const
{
    std::vector<std::pair<std::string, int>> cards(CardsPlayed.begin(), CardsPlayed.end());
    // The map hands the cards over in name order and a stable sort keeps that order among equal
    // counts, which settles ties by name.
    std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (cards.size() > count) cards.resize(count);
    return cards;
}

LifetimeTotals RunHistory::Lifetime() const
{
    // Works on a copy, so asking for the totals leaves Folded as it was; the open run is not
    // included until it has ended.
    LifetimeTotals t = Folded;
    for (const RunRecord& run : Runs) t.Add(run);
    return t;
}

RunHistory RunHistory::Parse(const std::string& text)
{
    RunHistory h;
    for (size_t from = 0; from < text.size();) {
        size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        const std::string line = text.substr(from, to - from);
        from = to + 1;
        // Blank lines are passed over without being counted as skipped.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, bad text gives a discarded value, which is no object and so
        // fails the check below.
        const Json j = Json::parse(line, nullptr, false);
        try {
            if (!j.is_object()) throw std::invalid_argument("not an object");
            const std::string& event = j.at("event").get_ref<const std::string&>();
            if (j.at("kind") == "history") {
                // Lifetime lines are added together, so a text holding two of them counts both; an
                // Open line replaces the open run instead.
                if (event == "Lifetime")
                    h.Folded.Add(TotalsOf(j));
                else if (event == "Run")
                    h.Runs.push_back(RunOf(j));
                else if (event == "Open")
                    h.Open = RunOf(j);
                else
                    throw std::invalid_argument("unknown history line");
                continue;
            }
            RunRecord gathered = h.Open; // a line that fails half-way must leave the run as it was
            if (Gather(j, gathered)) {
                h.Runs.push_back(std::move(gathered));
                h.Open = RunRecord();
            } else {
                h.Open = std::move(gathered);
            }
        } catch (const std::exception&) {
            ++h.SkippedLines;
        }
    }
    return h;
}

std::string RunHistory::FoldedText(std::size_t keptRuns, std::int64_t now) const
{
    LifetimeTotals folded = Folded;
    // The comparison keeps the unsigned subtraction from wrapping: 53 runs with 50 kept fold the
    // oldest 3, while 20 runs fold none.
    const size_t dropped = Runs.size() > keptRuns ? Runs.size() - keptRuns : 0;
    for (size_t i = 0; i < dropped; ++i) folded.Add(Runs[i]);
    std::string out = HistoryLine("Lifetime", folded.ToJson(), now).dump() + "\n";
    for (size_t i = dropped; i < Runs.size(); ++i) out += HistoryLine("Run", Runs[i].ToJson(), now).dump() + "\n";
    if (Open.Started != 0) out += HistoryLine("Open", Open.ToJson(), now).dump() + "\n";
    return out;
}

std::string AnalyticsLog::PathIn(const std::string& dataDir) { return DurableFile::Join(dataDir, FileName); }

std::string AnalyticsLog::LineOf(const AnalyticsReport& r, std::int64_t time)
{
    Json line{{"t", time}, {"kind", KindName(r)}, {"event", r.Name}};
    switch (r.Type) {
    case AnalyticsReport::Kind::Custom:
    case AnalyticsReport::Kind::Local: {
        Json params = Json::object();
        for (const AnalyticsParameter& p : r.Parameters) {
            if (p.Key == "User") continue;
            // Each value keeps its own JSON type, which Gather relies on when it reads numbers and
            // text back. A repeated key keeps the last value.
            std::visit([&](const auto& v) { params[p.Key] = v; }, p.Value);
        }
        line["params"] = std::move(params);
        break;
    }
    // Progression lines carry no params; for Gather they can do no more than set the start time of
    // a run.
    case AnalyticsReport::Kind::ProgressionStart: line["difficulty"] = r.Difficulty; break;
    case AnalyticsReport::Kind::ProgressionComplete: {
        line["success"] = r.Success;
        line["duration"] = r.Duration;
        Json spent = Json::object();
        for (const auto& [name, amount] : r.SpentResources) spent[name] = amount;
        line["spent"] = std::move(spent);
        break;
    }
    }
    // A card name with a stray byte must not cost the line.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

void AnalyticsLog::Write(const AnalyticsReport& report)
{
    const std::string dir = engine::PrefsStore::DataDir();
    if (dir.empty()) return;
    try {
        OpenLog& log = Open();
        const std::string path = PathIn(dir);
        std::string line = LineOf(report, Now());
        // True for the first line of a launch, after a change of folder, and after a failed
        // append, which resets Size to -1.
        if (log.Dir != dir || log.Size < 0) {
            log.Dir = dir;
            log.Size = DurableFile::SizeOf(path);
            // CompactIn updates Size through the same shared object that `log` refers to; if it
            // fails, writing goes on with the unfolded file.
            if (log.Size > static_cast<long long>(CompactAbove)) CompactIn(dir);
            // A line torn by a kill must not swallow this launch's first one.
            std::string text, error;
            if (log.Size > 0 && DurableFile::ReadAll(path, text, error) == DurableFile::ReadResult::Ok &&
                !text.empty() && text.back() != '\n')
                line.insert(line.begin(), '\n');
        }
        if (log.Size < 0) log.Size = 0;
        // The line's length includes its newlines. At 262000 bytes a line of 200 would reach
        // 262200, past the limit of 262144, so a fold is tried first and the sum is checked again.
        if (log.Size + static_cast<long long>(line.size()) > static_cast<long long>(MaxBytes)) {
            if (!log.Full) CompactIn(dir);
            if (log.Size + static_cast<long long>(line.size()) > static_cast<long long>(MaxBytes)) {
                // Spares later reports from folding again in vain; a shorter line that still fits
                // under the limit is appended all the same.
                log.Full = true;
                WarnOnce("full; lines are left out");
                return;
            }
        }
        std::string error;
        if (!DurableFile::Append(path, line, error)) {
            WarnOnce(error);
            log.Size = -1; // look again next time: a half-written line may be there
            return;
        }
        log.Size += static_cast<long long>(line.size());
        // The run has just been closed, so this fold can store it as one short Run line instead of
        // its many events.
        if (report.Type == AnalyticsReport::Kind::Local && report.Name == "RunEnded" &&
            log.Size > static_cast<long long>(CompactAbove))
            CompactIn(dir);
    } catch (const std::exception& e) {
        WarnOnce(e.what());
    }
}

RunHistory AnalyticsLog::Read(const std::string& dataDir)
{
    std::string text, error;
    if (dataDir.empty() || DurableFile::ReadAll(PathIn(dataDir), text, error) != DurableFile::ReadResult::Ok)
        return {};
    return RunHistory::Parse(text);
}

bool AnalyticsLog::Compact(const std::string& dataDir) { return CompactIn(dataDir); }

// Also clears the warning and full flags, so the next failure is logged again.
void AnalyticsLog::Forget() { Open() = OpenLog(); }

} // namespace Quorvane
