// Debug log: info, warning and error lines; the counts are reported by --dump-state.
#pragma once
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static int WarningCount();
    static int ErrorCount();
    // The last lines written (all levels), newest last; tests look for a message here.
    static const std::vector<std::string>& Recent();
    static bool Contains(const std::string& fragment);
    static void ResetCounts();
    // Whether lines are echoed to stderr (info lines only when verbose).
    static void SetEcho(bool warningsAndErrors, bool info);
};

} // namespace engine
