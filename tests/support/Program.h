// Runs the real quorvane executable and captures what it prints.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct ProgramResult {
    int exitCode = -1;
    std::string out, err;
    nlohmann::json State() const; // the --dump-state object (last line of stdout)
};

ProgramResult RunProgram(const std::vector<std::string>& args);

// The program started in the background (its output thrown away), to be killed as the system
// kills an app: SIGKILL, no chance to write anything more. Returns its process id.
int StartProgram(const std::vector<std::string>& args);
void KillProgram(int pid);
// Whether the program started so has ended by itself (it is then reaped).
bool ProgramEnded(int pid);
// Starts the program and kills it once `when` holds (looked at every few milliseconds) and then
// `afterSeconds` more have passed; false if it never held. A program told to hold at a game moment
// (--hold-when) stands still there with the store on the disk, so the kill lands on that moment
// however slow the machine is; the time-out only bounds a run that hangs or has ended by itself.
bool KillProgramWhen(const std::vector<std::string>& args, const std::function<bool()>& when, double afterSeconds = 0);
std::string WriteTempFile(const std::string& name, const std::string& content);
std::string FreshDataDir();

// The data folder's stored records: the record under `key` as JSON (null when none), a record
// replaced by `text` (the store's previous version removed, so it cannot stand in for it), and a
// copy of the whole folder.
nlohmann::json StoredRecord(const std::string& dataDir, const char* key);
// The record's text as stored (empty when none); records keep their fields in their own order.
std::string StoredText(const std::string& dataDir, const char* key);
void SetStoredRecord(const std::string& dataDir, const char* key, const std::string& text);
void RemoveStoredRecord(const std::string& dataDir, const char* key);
std::string CopyOfDataDir(const std::string& dataDir);
