#include "engine/services/PrefsStore.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/DurableFile.h"
#include "engine/services/CanonicalJson.h"

#ifndef QUORVANE_NO_THREADS
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace engine {
namespace {

// Values are shared, never changed in place, so that a write-out can take a snapshot of the
// whole store by copying pointers and build its text off the main thread.
using Value = std::shared_ptr<const std::string>;
using Values = std::map<std::string, Value>;

const char* const PrevSuffix = ".prev";
const char* const TempSuffix = ".tmp";
const char* const BrokenSuffix = ".broken";

std::string StorePath(const std::string& dir) { return DurableFile::Join(dir, PrefsStore::FileName); }

std::string ToText(const Values& values)
{
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) text.push_back(',');
        first = false;
        CanonicalJson::AppendString(text, key);
        text.push_back(':');
        CanonicalJson::AppendString(text, *value);
    }
    text.push_back('}');
    return text;
}

// A store's text is accepted only as a JSON object whose every value is a string.
bool FromText(const std::string& text, Values& out, std::string& why)
{
    nlohmann::json parsed;
    if (!CanonicalJson::Parse(text, parsed, &why)) return false;
    if (!parsed.is_object()) {
        why = "not a JSON object";
        return false;
    }
    Values values;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (!it.value().is_string()) {
            why = "the value of \"" + it.key() + "\" is not a string";
            return false;
        }
        values.emplace(it.key(), std::make_shared<const std::string>(it.value().get<std::string>()));
    }
    out = std::move(values);
    return true;
}

enum class Generation { Read, Missing, Unreadable };

Generation ReadGeneration(const std::string& path, Values& out, std::string& why)
{
    std::string text;
    switch (DurableFile::ReadAll(path, text, why, PrefsStore::MaxBytes)) {
    case DurableFile::ReadResult::Missing: return Generation::Missing;
    case DurableFile::ReadResult::Failed: return Generation::Unreadable;
    case DurableFile::ReadResult::Ok: break;
    }
    return FromText(text, out, why) ? Generation::Read : Generation::Unreadable;
}

// Moves an unreadable file out of the way under a name that no earlier broken file holds, so the
// next write-out can never replace the only copy of what the player had. Tells where it went.
std::string MoveAside(const std::string& path)
{
    std::string target = path + BrokenSuffix;
    for (int n = 1; DurableFile::Exists(target); ++n) target = path + BrokenSuffix + "." + std::to_string(n);
    std::string error;
    if (DurableFile::Rename(path, target, error)) return "it is kept as " + target;
    Log::Error("Preference store: could not move the unreadable " + path + " aside: " + error);
    return "it could not be moved aside";
}

// One complete, durable write-out of the store into `dir`. On failure errno holds the cause.
bool WriteStore(const std::string& dir, const Values& values, std::string& error)
{
    const std::string text = ToText(values);
    if (text.size() > PrefsStore::MaxBytes) {
        // Written, it would be read back as damaged; the file on the disk stays as it is.
        error = "the store would be larger than " + std::to_string(PrefsStore::MaxBytes) + " bytes";
        errno = EFBIG;
        return false;
    }
    if (!DurableFile::MakeDirs(dir, error)) return false;
    const std::string current = StorePath(dir);
    const std::string temp = current + TempSuffix;
    if (!DurableFile::WriteSynced(temp, text, error)) return false;
    // The generation being replaced gets its second name first, and the new one then replaces the
    // current name in one rename: at no instant is there no current file.
    if (DurableFile::Exists(current) && !DurableFile::KeepAs(current, current + PrevSuffix, error)) return false;
    if (!DurableFile::Rename(temp, current, error)) return false;
    return DurableFile::SyncDir(dir, error);
}

// What the write-outs since the main thread last looked came to.
struct Outcome {
    std::string firstError; // of the first that failed
    bool any = false;       // whether there were any
    bool lastOk = false;    // whether the newest succeeded
    bool lastFull = false;  // whether the newest failed for want of room
    // `err`: errno right after a failed write-out.
    void Add(bool ok, const std::string& error, int err)
    {
        const bool full = !ok && DurableFile::IsDeviceFull(err);
        if (!ok && firstError.empty()) firstError = error;
        any = true;
        lastOk = ok;
        lastFull = full;
    }
};

#ifndef QUORVANE_NO_THREADS
class Writer {
public:
    ~Writer() { Stop(); }

    void Hand(const std::string& dir, Values values, std::uint64_t version)
    {
        bool started;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            started = Started();
            if (started) {
                _dir = dir;
                _values = std::move(values);
                _handed = version;
            }
        }
        if (!started) {
            // No thread could be had: this one write-out is done here rather than lost.
            std::string error;
            bool ok = WriteStore(dir, values, error);
            const int err = errno;
            std::lock_guard<std::mutex> lock(_mutex);
            _outcome.Add(ok, error, err);
            _handed = _taken = _written = version;
            return;
        }
        _wake.notify_one();
    }

    void WaitFor(std::uint64_t version)
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _done.wait(lock, [&] { return _written >= version; });
    }

    // Writes what is still pending, then ends the thread.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (!_thread.joinable()) return;
            _stop = true;
        }
        _wake.notify_one();
        _thread.join();
    }

    Outcome TakeOutcome()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        Outcome o = std::move(_outcome);
        _outcome = Outcome{};
        return o;
    }

private:
    // With the lock held.
    bool Started()
    {
        if (_thread.joinable()) return true;
        try {
            _stop = false;
            _thread = std::thread([this] { Run(); });
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [&] { return _stop || _handed > _taken; });
            if (_handed > _taken) {
                // Only the newest text is taken; any version it replaced is skipped.
                std::uint64_t version = _taken = _handed;
                Values values = std::move(_values);
                std::string dir = _dir;
                lock.unlock();
                std::string error;
                bool ok = WriteStore(dir, values, error);
                const int err = errno;
                lock.lock();
                _outcome.Add(ok, error, err);
                _written = version;
                _done.notify_all();
                continue;
            }
            if (_stop) return;
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::thread _thread;
    bool _stop = false;
    std::string _dir;
    Values _values;
    std::uint64_t _handed = 0, _taken = 0, _written = 0;
    Outcome _outcome;
};
#endif

struct State {
    Values values;
    std::string dir;
    bool open = false;
    bool failureReported = false;
    bool closedNoticeGiven = false;
    int togetherDepth = 0;
    bool savedWhileTogether = false;
    PrefsStore::Health health = PrefsStore::Health::Ok;
    std::uint64_t version = 0;
#ifndef QUORVANE_NO_THREADS
    Writer writer;
#endif

    // Reports the first failure of a run of failed write-outs, once; a good write-out re-arms it.
    void Report(const Outcome& outcome)
    {
        if (!outcome.firstError.empty() && !failureReported) {
            Log::Error("Preference store: cannot write to " + dir + " (" + outcome.firstError +
                       "); values are kept in memory only");
            failureReported = true;
        }
        if (outcome.any && outcome.lastOk) failureReported = false;
        if (outcome.any)
            health = outcome.lastOk ? PrefsStore::Health::Ok
                                    : (outcome.lastFull ? PrefsStore::Health::DeviceFull : PrefsStore::Health::Failing);
    }

    void ReportWriter()
    {
#ifndef QUORVANE_NO_THREADS
        Report(writer.TakeOutcome());
#endif
    }
};

State& S()
{
    static State state;
    return state;
}

void Load(State& s)
{
    const std::string current = StorePath(s.dir);
    const std::string prev = current + PrevSuffix;
    std::string why;
    switch (ReadGeneration(current, s.values, why)) {
    case Generation::Read: return;
    case Generation::Missing: break; // a first start
    case Generation::Unreadable: {
        const std::string damage = "Preference store: " + current + " is unreadable (" + why + "); " + MoveAside(current);
        std::string prevWhy;
        switch (ReadGeneration(prev, s.values, prevWhy)) {
        case Generation::Read: Log::Warning(damage + " and the previous generation is used"); return;
        case Generation::Missing: Log::Warning(damage + "; there is no previous generation, the store starts empty"); return;
        case Generation::Unreadable:
            Log::Warning(damage);
            Log::Warning("Preference store: the previous generation " + prev + " is unreadable too (" + prevWhy + "); " +
                         MoveAside(prev) + " and the store starts empty");
            s.values.clear();
            return;
        }
        return;
    }
    }
    // No current file: none was ever written, or an earlier version of the game was cut between
    // the two renames it used to make.
    switch (ReadGeneration(prev, s.values, why)) {
    case Generation::Read:
    case Generation::Missing: return;
    case Generation::Unreadable:
        Log::Warning("Preference store: the previous generation " + prev + " is unreadable (" + why + "); " +
                     MoveAside(prev) + " and the store starts empty");
        s.values.clear();
        return;
    }
}

} // namespace

PrefsStore::Health PrefsStore::Probe(const std::string& dir, std::string& why)
{
    const std::string probe = DurableFile::Join(dir, ".write-test");
    bool ok = DurableFile::MakeDirs(dir, why) && DurableFile::Remove(probe, why) &&
              DurableFile::WriteSynced(probe, "ok", why);
    const int err = errno;
    std::string ignored;
    DurableFile::Remove(probe, ignored);
    if (ok) return Health::Ok;
    return DurableFile::IsDeviceFull(err) ? Health::DeviceFull : Health::Failing;
}

void PrefsStore::Open(const std::string& dataDir)
{
    Close();
    State& s = S();
    s.dir = dataDir;
    s.open = true;
    s.failureReported = false;
    s.closedNoticeGiven = false;
    s.health = Health::Ok;
    std::string error;
    if (!DurableFile::MakeDirs(dataDir, error)) {
        Outcome outcome;
        outcome.Add(false, error, errno);
        s.Report(outcome);
    }
    Load(s);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def)
{
    const Values& values = S().values;
    auto it = values.find(key);
    return it == values.end() ? def : *it->second;
}

void PrefsStore::SetString(const std::string& key, const std::string& value)
{
    S().values[key] = std::make_shared<const std::string>(value);
}

bool PrefsStore::HasKey(const std::string& key) { return S().values.count(key) != 0; }

void PrefsStore::DeleteKey(const std::string& key) { S().values.erase(key); }

PrefsStore::Together::Together() { ++S().togetherDepth; }

PrefsStore::Together::~Together()
{
    State& s = S();
    if (--s.togetherDepth > 0 || !s.savedWhileTogether) return;
    s.savedWhileTogether = false;
    Save();
}

void PrefsStore::Save()
{
    State& s = S();
    if (s.togetherDepth > 0) {
        s.savedWhileTogether = true;
        return;
    }
    if (!s.open) {
        if (!s.closedNoticeGiven) Log::Info("Preference store: not open; values are kept in memory only");
        s.closedNoticeGiven = true;
        return;
    }
#ifdef QUORVANE_NO_THREADS
    Outcome outcome;
    std::string error;
    bool ok = WriteStore(s.dir, s.values, error);
    outcome.Add(ok, error, errno);
    s.Report(outcome);
#else
    s.ReportWriter();
    s.writer.Hand(s.dir, s.values, ++s.version);
#endif
}

PrefsStore::Health PrefsStore::CurrentHealth()
{
    State& s = S();
    s.ReportWriter();
    return s.health;
}

void PrefsStore::Retry()
{
    State& s = S();
    if (s.open && CurrentHealth() != Health::Ok) Save();
}

void PrefsStore::Flush()
{
#ifndef QUORVANE_NO_THREADS
    State& s = S();
    s.writer.WaitFor(s.version);
    s.ReportWriter();
#endif
}

void PrefsStore::Close()
{
    State& s = S();
#ifndef QUORVANE_NO_THREADS
    s.writer.Stop();
    s.ReportWriter();
#endif
    s.values.clear();
    s.dir.clear();
    s.open = false;
}

bool PrefsStore::ParseText(const std::string& text, std::map<std::string, std::string>& out, std::string& why)
{
    Values values;
    if (!FromText(text, values, why)) return false;
    out.clear();
    for (const auto& [key, value] : values) out.emplace(key, *value);
    return true;
}

std::string PrefsStore::FormatText(const std::map<std::string, std::string>& values)
{
    Values shared;
    for (const auto& [key, value] : values) shared.emplace(key, std::make_shared<const std::string>(value));
    return ToText(shared);
}

std::string PrefsStore::DataDir() { return S().dir; }

std::string PrefsStore::FilePath() { return S().open ? StorePath(S().dir) : std::string(); }

} // namespace engine
