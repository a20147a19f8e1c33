// Runs the real quorvane executable and captures what it prints.
#pragma once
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
std::string WriteTempFile(const std::string& name, const std::string& content);
std::string FreshDataDir();
