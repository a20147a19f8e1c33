// The key-value preference store: string entries kept in the one file prefs.json in the data
// directory (a JSON object from key to string).
//
// Writing out is crash-safe and durable: a temporary file in the same folder is written and fsynced,
// the current file becomes prefs.json.prev, the temporary one is renamed into place and the folder
// is fsynced. At every instant prefs.json or prefs.json.prev is a complete store. Because an fsync
// on a phone can take tens of milliseconds, Save() only hands the complete new text to one writer
// thread and returns; the writer writes versions in order and may skip one that a newer version has
// already replaced. Reads always see the latest values. Flush() waits until everything handed over
// is on the disk (quit, going to the background, tests).
//
// An unreadable prefs.json is moved aside to prefs.json.broken (never overwritten) and the previous
// generation is used, with a warning. A data directory that cannot be written is reported once as
// an error; the values keep working in memory.
//
// Main thread only. Builds without threads (QUORVANE_NO_THREADS) write inline in Save().
#pragma once
#include <string>

namespace engine {

class PrefsStore {
public:
    static constexpr const char* FileName = "prefs.json";

    // Reads the store of `dataDir`. A store that was open is flushed and closed first.
    static void Open(const std::string& dataDir);

    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // Hands the complete new text to the writer and returns at once.
    static void Save();
    // Blocks until everything handed over is durable (or has failed and been reported).
    static void Flush();
    // Flushes, stops the writer and forgets the values.
    static void Close();

    // The folder given to Open ("" while closed) and the store's file in it.
    static std::string DataDir();
    static std::string FilePath();
};

} // namespace engine
