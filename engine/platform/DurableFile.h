// Small file-durability layer: the only place that talks to the operating system's file calls
// (open, write, fsync, rename). The preference store builds its crash-safe write-out on it.
#pragma once
#include <string>

namespace engine {

class DurableFile {
public:
    enum class ReadResult { Ok, Missing, Failed };

    // Reads the whole file. Missing means there is no such file (or no such folder above it);
    // Failed fills `error`.
    static ReadResult ReadAll(const std::string& path, std::string& out, std::string& error);

    // Creates the folder and its missing parents. True when it exists afterwards.
    static bool MakeDirs(const std::string& dir, std::string& error);

    // Writes `text` to `path` so that it is on the disk when this returns: the bytes are flushed and
    // fsynced before anything else happens. The file is created or truncated.
    static bool WriteSynced(const std::string& path, const std::string& text, std::string& error);

    // Atomic replace of `to` by `from` (same folder).
    static bool Rename(const std::string& from, const std::string& to, std::string& error);

    // Makes the folder's entries (renames, new names) durable.
    static bool SyncDir(const std::string& dir, std::string& error);

    static bool Exists(const std::string& path);

    // Joins a folder and a name with one separator.
    static std::string Join(const std::string& dir, const std::string& name);
};

} // namespace engine
