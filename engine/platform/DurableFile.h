// Small file-durability layer: the only place that talks to the operating system's file calls
// (open, write, fsync, rename). The preference store builds its crash-safe write-out on it, so a
// platform with other file calls replaces this file and nothing above it. Every call that fails
// leaves the cause in errno (ENOSPC for a full device), so callers can tell the player why.
#pragma once
#include <cstddef>
#include <string>

namespace engine {

class DurableFile {
public:
    enum class ReadResult { Ok, Missing, Failed };

    // Reads the whole file. Missing means there is no such file (or no such folder above it);
    // Failed fills `error`. Only a regular file is read (a pipe or a device could block or never
    // end), and one longer than `maxBytes` is refused rather than read into memory.
    static ReadResult ReadAll(const std::string& path, std::string& out, std::string& error,
                              std::size_t maxBytes = DefaultMaxBytes);
    static constexpr std::size_t DefaultMaxBytes = std::size_t(16) << 20;

    // Creates the folder and its missing parents. True when it exists afterwards.
    static bool MakeDirs(const std::string& dir, std::string& error);

    // Writes `text` to `path` so that it is on the disk when this returns: the bytes are flushed and
    // fsynced before anything else happens. The file is created or truncated.
    static bool WriteSynced(const std::string& path, const std::string& text, std::string& error);

    // Adds `text` at the end of `path` (created when missing) in one write, without waiting for the
    // disk: for logs whose every line must not cost a frame an fsync. A kill leaves at worst the
    // last line torn, never an earlier one. A full device fails as WriteSynced does.
    static bool Append(const std::string& path, const std::string& text, std::string& error);

    // The file's size in bytes; -1 when there is no such file.
    static long long SizeOf(const std::string& path);

    // Atomic replace of `to` by `from` (same folder).
    static bool Rename(const std::string& from, const std::string& to, std::string& error);

    // Gives the file `from` a second name `to`, replacing whatever `to` named. The file is not
    // copied; where the file system has no hard links the bytes are copied and synced instead.
    static bool KeepAs(const std::string& from, const std::string& to, std::string& error);

    // Removes a file; a missing one is no failure.
    static bool Remove(const std::string& path, std::string& error);

    // Makes the folder's entries (renames, new names) durable.
    static bool SyncDir(const std::string& dir, std::string& error);

    static bool Exists(const std::string& path);

    // For tests: while on, every WriteSynced fails as on a full device (the file is created empty,
    // errno is ENOSPC), on any thread.
    static void SimulateFullDevice(bool on);

    // Whether errno of a failure means that the device has no room left.
    static bool IsDeviceFull(int err);

    // Joins a folder and a name with one separator.
    static std::string Join(const std::string& dir, const std::string& name);
};

} // namespace engine
