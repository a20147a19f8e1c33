#include <iostream>
#include <string>
#include <vector>

#include "core/AppRunner.h"
#include "core/CommandLine.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    Quorvane::Core::Options options;
    try {
        options = Quorvane::Core::ParseCommandLine(args);
    } catch (const Quorvane::Core::UsageError& e) {
        std::cerr << "quorvane: " << e.what() << "\n";
        return 2;
    }
    return Quorvane::Core::RunApp(options, argc > 0 ? argv[0] : "quorvane");
}
