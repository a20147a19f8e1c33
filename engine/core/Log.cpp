/*
 * Counts warnings and errors, keeps recent lines of all levels in memory for searching, and echoes
 * to stderr the levels that are switched on.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
int g_warnings = 0, g_errors = 0;
bool g_echo = true, g_echoInfo = false;
std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}
void Keep(const std::string& line)
{
    auto& lines = Lines();
    // At 512 lines the oldest 256 go, leaving 257 after the push, so the costly front erase
    // happens once per 256 lines. The counters still include dropped lines.
    if (lines.size() >= 512) lines.erase(lines.begin(), lines.begin() + 256);
    lines.push_back(line);
}
} // namespace

void Log::Info(const std::string& line)
{
    Keep(line);
    if (g_echoInfo) std::fprintf(stderr, "[info] %s\n", line.c_str());
}
void Log::Warning(const std::string& line)
{
    ++g_warnings;
    Keep(line);
    if (g_echo) std::fprintf(stderr, "[warning] %s\n", line.c_str());
}
void Log::Error(const std::string& line)
{
    ++g_errors;
    Keep(line);
    if (g_echo) std::fprintf(stderr, "[error] %s\n", line.c_str());
}
int Log::WarningCount() { return g_warnings; }
int Log::ErrorCount() { return g_errors; }
// Refers to the live list, so later logging changes what the caller holds.
const std::vector<std::string>& Log::Recent() { return Lines(); }
bool Log::Contains(const std::string& fragment)
{
    for (const auto& l : Lines())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::ResetCounts()
{
    g_warnings = g_errors = 0;
    Lines().clear();
}
void Log::SetEcho(bool warningsAndErrors, bool info)
{
    g_echo = warningsAndErrors;
    g_echoInfo = info;
}

} // namespace engine
