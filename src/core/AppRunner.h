// Start-up, the main loop (window or headless) and shutdown of the quorvane executable.
#pragma once
#include "core/CommandLine.h"

namespace Quorvane::Core {

// Runs the game as the options ask; returns the process exit code.
int RunApp(const Options& options, const std::string& executablePath);

// Sets up the engine's per-frame systems (input, tweens, layout and drawing) on a device that is
// already open; shared by the executable, the tests and the benchmarks.
void InstallEngineSystems();

} // namespace Quorvane::Core
