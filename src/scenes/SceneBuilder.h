// Our editor: the "App" template and the three scenes, built in code. Every field that an editor
// would set is wired here.
#pragma once
namespace engine {
class GameObject;
}

namespace Quorvane::Scenes {

class SceneBuilder {
public:
    static constexpr const char* PortraitPromptName = "Portrait Prompt";
    // Registers the "App" template and scenes 0, 1 and 2 with the engine.
    static void RegisterAll();
    static void BuildApp(engine::GameObject& app);
    static void BuildMenu();
    static void BuildCombat();
    static void BuildCalendar();

private:
    // The music and effect sources, the three tracks and the effect table.
    static void BuildAudio(engine::GameObject& app);
};

} // namespace Quorvane::Scenes
