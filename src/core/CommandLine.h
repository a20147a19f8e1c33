// The automation interface: options of the quorvane executable.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quorvane::Core {

// One fact of the --dump-state object: the value at a JSON pointer (null when it is not there)
// equal, or not equal, to a JSON value.
struct HoldCondition {
    std::string pointer;
    nlohmann::json value;
    bool equal = true;
};

struct Options {
    bool headless = false;
    std::string dataDir;        // empty: the platform's per-user folder
    int width = 1280, height = 720;
    std::optional<unsigned long long> seed;
    int fps = 60;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string inputFile;
    std::string screenshot;
    bool dumpState = false;
    bool bot = false;
    int runs = 1;
    int difficulty = 0;
    double accuracy = 0.9;
    long monkey = 0; // events of a pointer storm; 0: none
    bool help = false, version = false;
    std::string assetDir; // where assets live (defaults next to the executable)
    // Once all of these hold after a frame, everything stored is put on the disk and the game
    // stands still until it is killed: a test can kill it at a game moment, whatever the machine's pace.
    std::vector<HoldCondition> holdWhen;
};

// A bad option or value; its message is one line for the user.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

} // namespace Quorvane::Core
