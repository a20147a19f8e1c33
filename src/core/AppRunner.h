// Start-up, the main loop (window or headless) and shutdown of the quorvane executable.
#pragma once
#include "core/CommandLine.h"

namespace Quorvane::Core {

// Runs the game as the options ask; returns the process exit code.
int RunApp(const Options& options, const std::string& executablePath);

} // namespace Quorvane::Core
