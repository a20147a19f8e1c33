// The game's start-up, written once: the executable, the test fixtures, the benchmarks and the
// tools all start the game through it, so none of them can drift from what a player runs.
#pragma once
#include <string>

#include "engine/core/Math.h"

namespace Quorvane::Core {

class StartUp {
public:
    // Points the engine at the asset folder (fonts included) and loads all that start-up checks:
    // the catalogue of cards and enemies, the rune templates and the particle templates. A broken
    // file throws (CatalogueError, engine::ParticleTemplateError) naming the file and the field. A
    // folder's catalogue is read once per process: a test program starts the game many times.
    static void LoadAssets(const std::string& assetDir);
    // The engine's per-frame systems (pointer events, tweens, animators, triggers, particles,
    // drawing), the scene builders and the presentation's listeners to the rules, for a screen of
    // this size.
    static void InstallSystems(engine::Vec2 screenSize);
    // Makes the App (the managers that live across scenes), then loads the main menu.
    static void Boot();
    // The game's side of a fresh start, as a new process would have it: the session's analytics
    // reports and their listener, and what the analytics log knew of its open file. The engine's
    // own state has its one reset (engine::Engine::Shutdown); a test program runs both before each
    // case, so no case reads what an earlier one reported.
    static void ForgetSession();
};

} // namespace Quorvane::Core
