/*
 * Turns a rune's JSON text into checked RuneData and keeps one shared copy per name. Load looks in
 * the cache, then reads the asset and hands the text to Parse, which checks the whole file before
 * it returns. A value that fails a check ends the load with an exception that names its place.
 * LoadAll runs the same path for the three built-in names, so later loads find them cached.
 */
#include "summon/RuneCatalogue.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "cards/Catalogue.h"
#include "engine/platform/Assets.h"
#include "engine/services/JsonFieldReader.h"

namespace Quorvane::Minigame {

using Json = nlohmann::json;

namespace {

// A static inside the function is built on first use, so the cache does not depend on the order in
// which globals are initialised.
std::map<std::string, std::shared_ptr<const RuneData>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const RuneData>> cache;
    return cache;
}

using Reader = engine::JsonFieldReader<CatalogueError>;

// A rune is drawn in an 800-unit square and traced by a finger in a few seconds; values past these
// would make a minigame that cannot be seen whole or never ends.
constexpr double MaxCoordinate = 400;
constexpr double MaxVertexSize = 400;
constexpr double MaxSeconds = 30; // a delay or one phase of an envelope
constexpr std::size_t MaxVertices = 64;

// Serves the checks that belong to the file as a whole, before there is a reader for an entry.
// Being noreturn, it lets the callers go on without an else.
[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& field,
                       const std::string& problem)
{
    Reader{file, entry}.Fail(field, problem);
}

} // namespace

RuneData RuneCatalogue::Parse(const std::string& jsonText, const std::string& file)
{
    // With exceptions turned off, the parser returns a discarded value for bad text, which lets
    // the failure be reported as a CatalogueError like the others.
    Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) Fail(file, "file", "", "not valid JSON");
    if (!root.is_object()) Fail(file, "file", "", "must hold one JSON object");
    const Reader r{file, "rune"};
    r.Keys(root, "", {"Name", "VertexSize", "Vertices"});

    RuneData rune;
    rune.File = file;
    if (root.contains("Name")) rune.Name = r.Text(root["Name"], "Name");
    if (root.contains("VertexSize")) {
        rune.VertexSize = r.NonNegative(root["VertexSize"], "VertexSize", MaxVertexSize);
        // A side of 0 would leave nothing to see or touch, so the lower bound excludes 0 itself.
        if (rune.VertexSize <= 0.f) r.Fail("VertexSize", "must be above 0");
    }
    if (!root.contains("Vertices") || !root["Vertices"].is_array() || root["Vertices"].empty())
        r.Fail("Vertices", "must be a list of at least one vertex");
    const Json& list = root["Vertices"];
    if (list.size() > MaxVertices) r.Fail("Vertices", "must be a list of at most " + std::to_string(MaxVertices) + " vertices");

    for (size_t i = 0; i < list.size(); ++i) {
        // Messages count vertices from 0, as the play does: the first list entry is "vertex 0".
        const Reader e = r.ForEntry("vertex " + std::to_string(i));
        const Json& v = list[i];
        if (!v.is_object()) e.Fail("", "must be an object");
        e.Keys(v, "", {"Position", "Delay", "Envelope"});
        RuneVertexData data;

        const Json& pos = e.Member(v, "Position", "Position");
        if (!pos.is_array() || pos.size() != 2) e.Fail("Position", "must be [x, y]");
        // Positions are measured from the centre of the 800-unit square, so -400 and 400 are its
        // edges.
        data.Position = {e.Number(pos[0], "Position[0]", -MaxCoordinate, MaxCoordinate),
                         e.Number(pos[1], "Position[1]", -MaxCoordinate, MaxCoordinate)};

        // Without the field the 0.5 s default stays. Delays of 1.0, none and 0 give start times of
        // 1.0, 1.5 and 1.5 s, so two vertices may start together.
        if (v.contains("Delay")) data.Delay = e.NonNegative(v["Delay"], "Delay", MaxSeconds);
        // The running sum of the delays is each vertex's start time; delays are never negative, so
        // only the first vertex can start at 0, and a vertex that starts at 0 never begins.
        if (i == 0 && data.Delay <= 0.f)
            e.Fail("Delay", "the first vertex would start at time 0 and never appear; give it a delay above 0");

        const Json& env = e.Member(v, "Envelope", "Envelope");
        if (!env.is_object()) e.Fail("Envelope", "must be an object");
        e.Keys(env, "Envelope", {"Attack", "Sustain", "Release"});
        float phases[3];
        int n = 0;
        // The order of this list must match the constructor's arguments below, since the phases
        // are passed on by position.
        for (const char* phase : {"Attack", "Sustain", "Release"}) {
            const std::string path = std::string("Envelope.") + phase;
            phases[n++] = e.NonNegative(e.Member(env, phase, path), path, MaxSeconds);
        }
        data.Envelope = RuneVertex::VertexEnvelope(phases[0], phases[1], phases[2]);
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
    // Parse throws before the cache is touched, so a broken file leaves no entry and the next Load
    // reads it again.
    auto rune = std::make_shared<const RuneData>(Parse(text, file));
    cache[name] = rune;
    return rune;
}

void RuneCatalogue::LoadAll()
{
    for (const char* name : {Scissors, Comb, Dye}) Load(name);
}

// Callers that still hold a rune keep it alive through their shared pointer; only later loads read
// the file anew.
void RuneCatalogue::ClearCache() { Cache().clear(); }

} // namespace Quorvane::Minigame
