// The key-value preference store: string entries kept in the one file prefs.json in the data
// directory (a JSON object from key to string).
//
// Writing out is crash-safe and durable: a temporary file in the same folder is written and fsynced,
// the current file gets the second name prefs.json.prev (a hard link), the temporary one is renamed
// over the current one and the folder is fsynced. Once a store has been written, prefs.json is a
// complete store at every instant, the newest whose rename was reached. Because an fsync on a phone
// can take tens of milliseconds, Save() only hands a snapshot of the values to one writer thread and
// returns; the writer builds the text, writes versions in order and may skip one that a newer version
// has already replaced. Reads always see the latest values. Flush() waits until everything handed
// over is on the disk (quit, going to the background, tests).
//
// An unreadable prefs.json (not JSON, not an object of strings, a key twice, not a regular file,
// larger than MaxBytes) is moved aside to prefs.json.broken (never overwritten) and the previous
// generation is used, with a warning. A data directory that cannot be written is reported once as
// an error and in CurrentHealth(); the values keep working in memory and Retry() writes them out
// once the disk takes them again.
//
// Main thread only. Builds without threads (QUORVANE_NO_THREADS) write inline in Save(). All file
// calls go through DurableFile.
#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace engine {

class PrefsStore {
public:
    static constexpr const char* FileName = "prefs.json";
    // A store file larger than this is damage (our records come to a few kilobytes).
    static constexpr std::size_t MaxBytes = std::size_t(4) << 20;

    // How the newest write-out that has finished went.
    enum class Health { Ok, DeviceFull, Failing };

    // Whether `dir` (made if missing) takes a small file all the way to the disk, before anything
    // is played; `why` tells what failed. A probe file left by a killed run is removed first.
    static Health Probe(const std::string& dir, std::string& why);

    // Reads the store of `dataDir`. A store that was open is flushed and closed first.
    static void Open(const std::string& dataDir);

    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // Hands the complete new text to the writer and returns at once.
    static void Save();
    // While one lives, Save() only remembers that something changed; when the last one ends the
    // changes are handed over as one version. For values that must reach the disk together (a run
    // emptied and the counter of how it ended): a kill between two versions would keep one alone.
    class Together {
    public:
        Together();
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;
    };
    // Blocks until everything handed over is durable (or has failed and been reported).
    static void Flush();
    // Collects what the writer has finished since the last look.
    static Health CurrentHealth();
    // When the newest write-out failed, hands the values over again.
    static void Retry();
    // Flushes, stops the writer and forgets the values.
    static void Close();

    // The file's format, for tools that check it: a JSON object of strings, each key once.
    static bool ParseText(const std::string& text, std::map<std::string, std::string>& out, std::string& why);
    static std::string FormatText(const std::map<std::string, std::string>& values);

    // The folder given to Open ("" while closed) and the store's file in it.
    static std::string DataDir();
    static std::string FilePath();
};

} // namespace engine
