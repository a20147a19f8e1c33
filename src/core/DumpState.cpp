/*
 * Keeps a list of named JSON providers and calls them only when the dump is built, so the output
 * shows the state at that moment.
 */
#include "core/DumpState.h"

#include <vector>

namespace Quorvane::Core {

namespace {
// Created on first use, so a section can be added even during static initialisation.
std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& Sections()
{
    static std::vector<std::pair<std::string, std::function<nlohmann::json()>>> s;
    return s;
}
} // namespace

void DumpState::AddSection(const std::string& name, std::function<nlohmann::json()> provider)
{
    // A known name keeps its place and gets the new provider.
    for (auto& s : Sections())
        if (s.first == name) {
            s.second = std::move(provider);
            return;
        }
    Sections().emplace_back(name, std::move(provider));
}

std::function<nlohmann::json()> DumpState::Section(const std::string& name)
{
    for (auto& s : Sections())
        if (s.first == name) return s.second;
    return {};
}

nlohmann::json DumpState::Build()
{
    // With no sections the result is {}, not null.
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, provider] : Sections()) {
        nlohmann::json v = provider();
        if (!v.is_null()) out[name] = std::move(v);
    }
    return out;
}

} // namespace Quorvane::Core
