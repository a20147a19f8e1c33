#include "summon/RuneCatalogue.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "cards/Catalogue.h"
#include "engine/platform/Assets.h"

namespace Quorvane::Minigame {

using Json = nlohmann::json;

namespace {

std::map<std::string, std::shared_ptr<const RuneData>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const RuneData>> cache;
    return cache;
}

[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& field,
                       const std::string& problem)
{
    std::string line = file + ": " + entry + ": ";
    if (!field.empty()) line += "field \"" + field + "\": ";
    line += problem;
    for (char& c : line)
        if (c == '\n') c = ' ';
    throw CatalogueError(line);
}

void RefuseUnknownKeys(const Json& obj, std::initializer_list<const char*> known, const std::string& file,
                       const std::string& entry)
{
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) Fail(file, entry, it.key(), "unknown field");
    }
}

float Number(const Json& obj, const char* key, const std::string& file, const std::string& entry,
             const std::string& field, bool nonNegative)
{
    const Json& v = obj.at(key);
    if (!v.is_number()) Fail(file, entry, field, "must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) Fail(file, entry, field, "must be a finite number");
    if (nonNegative && d < 0) Fail(file, entry, field, "must not be negative");
    return static_cast<float>(d);
}

} // namespace

RuneData RuneCatalogue::Parse(const std::string& jsonText, const std::string& file)
{
    Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) Fail(file, "file", "", "not valid JSON");
    if (!root.is_object()) Fail(file, "file", "", "must hold one JSON object");
    RefuseUnknownKeys(root, {"Name", "VertexSize", "Vertices"}, file, "rune");

    RuneData rune;
    rune.File = file;
    if (root.contains("Name")) {
        if (!root["Name"].is_string()) Fail(file, "rune", "Name", "must be a text");
        rune.Name = root["Name"].get<std::string>();
    }
    if (root.contains("VertexSize")) {
        rune.VertexSize = Number(root, "VertexSize", file, "rune", "VertexSize", true);
        if (rune.VertexSize <= 0.f) Fail(file, "rune", "VertexSize", "must be above 0");
    }
    if (!root.contains("Vertices") || !root["Vertices"].is_array() || root["Vertices"].empty())
        Fail(file, "rune", "Vertices", "must be a list of at least one vertex");

    const Json& list = root["Vertices"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entry = "vertex " + std::to_string(i);
        const Json& v = list[i];
        if (!v.is_object()) Fail(file, entry, "", "must be an object");
        RefuseUnknownKeys(v, {"Position", "Delay", "Envelope"}, file, entry);
        RuneVertexData data;

        if (!v.contains("Position")) Fail(file, entry, "Position", "missing");
        const Json& pos = v["Position"];
        if (!pos.is_array() || pos.size() != 2 || !pos[0].is_number() || !pos[1].is_number())
            Fail(file, entry, "Position", "must be [x, y]");
        data.Position = {pos[0].get<float>(), pos[1].get<float>()};
        if (!std::isfinite(data.Position.x) || !std::isfinite(data.Position.y))
            Fail(file, entry, "Position", "must be finite");

        if (v.contains("Delay")) data.Delay = Number(v, "Delay", file, entry, "Delay", true);
        // The running sum of the delays is each vertex's start time; delays are never negative, so
        // only the first vertex can start at 0, and a vertex that starts at 0 never begins.
        if (i == 0 && data.Delay <= 0.f)
            Fail(file, entry, "Delay", "the first vertex would start at time 0 and never appear; give it a delay above 0");

        if (!v.contains("Envelope")) Fail(file, entry, "Envelope", "missing");
        const Json& env = v["Envelope"];
        if (!env.is_object()) Fail(file, entry, "Envelope", "must be an object");
        RefuseUnknownKeys(env, {"Attack", "Sustain", "Release"}, file, entry + " Envelope");
        for (const char* phase : {"Attack", "Sustain", "Release"})
            if (!env.contains(phase)) Fail(file, entry, std::string("Envelope.") + phase, "missing");
        data.Envelope = RuneVertex::VertexEnvelope(
            Number(env, "Attack", file, entry, "Envelope.Attack", true),
            Number(env, "Sustain", file, entry, "Envelope.Sustain", true),
            Number(env, "Release", file, entry, "Envelope.Release", true));
        rune.Vertices.push_back(data);
    }
    return rune;
}

std::shared_ptr<const RuneData> RuneCatalogue::Load(const std::string& name)
{
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string file = "runes/" + name + ".json";
    std::string text;
    if (!engine::Assets::ReadText(file, text)) Fail(file, "file", "", "cannot be read");
    auto rune = std::make_shared<const RuneData>(Parse(text, file));
    cache[name] = rune;
    return rune;
}

void RuneCatalogue::LoadAll()
{
    for (const char* name : {Scissors, Comb, Dye}) Load(name);
}

void RuneCatalogue::ClearCache() { Cache().clear(); }

} // namespace Quorvane::Minigame
