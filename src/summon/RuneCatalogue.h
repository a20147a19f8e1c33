// The three rune templates as data (assets/runes/<name>.json): where each vertex sits, when it
// starts and how its envelope runs. The runes are checked at start-up with the rest of the content,
// and a broken one stops the game with one line naming the file, the entry and the field.
//
// File format (positions in units of a container 800 high, origin at its centre, y up; times in
// seconds):
//   { "Name": "Scissors", "VertexSize": 110,
//     "Vertices": [ { "Position": [-250, 350], "Delay": 1.0,
//                     "Envelope": { "Attack": 0.3, "Sustain": 0.6, "Release": 0.5 } }, ... ] }
// "Delay" is the time from the previous vertex's start (the first: from the start of the play) and
// defaults to 0.5. The first vertex needs a delay above 0: a vertex whose start time is 0 never
// begins, and the play would never end.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "summon/RuneVertex.h"

namespace Quorvane::Minigame {

struct RuneVertexData {
    engine::Vec2 Position;
    float Delay = 0.5f;
    RuneVertex::VertexEnvelope Envelope;
};

struct RuneData {
    std::string File; // asset path, for messages
    std::string Name;
    float VertexSize = 110.f; // side of a vertex's picture, in container units
    std::vector<RuneVertexData> Vertices;
};

class RuneCatalogue {
public:
    // The runes of the three summon kinds, by file name.
    static constexpr const char* Scissors = "scissors"; // attack
    static constexpr const char* Comb = "comb";         // defense
    static constexpr const char* Dye = "dye";           // status

    // Reads runes/<name>.json through the asset root, once per name until ClearCache. Throws
    // Quorvane::CatalogueError naming file, entry and field.
    static std::shared_ptr<const RuneData> Load(const std::string& name);
    // Loads and checks all three (the start-up check).
    static void LoadAll();
    static RuneData Parse(const std::string& jsonText, const std::string& file);
    static void ClearCache();
};

} // namespace Quorvane::Minigame
