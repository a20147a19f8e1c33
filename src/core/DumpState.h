// --dump-state: one JSON object describing the game at exit. Subsystems add their own sections.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorvane::Core {

class DumpState {
public:
    // A section provider returns null when it has nothing to say (e.g. "combat" outside a fight).
    static void AddSection(const std::string& name, std::function<nlohmann::json()> provider);
    // The provider registered under `name` (empty when none), so a later one can extend it.
    static std::function<nlohmann::json()> Section(const std::string& name);
    static nlohmann::json Build();
};

} // namespace Quorvane::Core
