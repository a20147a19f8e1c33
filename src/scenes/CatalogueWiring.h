// The catalogue as the scenes see it: loaded once at start-up (the executable and the test fixtures
// put it into CatalogueStore before the App template is built), then wired into the components that
// an editor would fill with the game's content.
#pragma once
#include <memory>

#include "cards/Catalogue.h"

namespace engine {
class GameObject;
}
namespace Quorvane::Progression {
class ProgressionSystem;
}

namespace Quorvane {

class CatalogueStore {
public:
    // The loaded catalogue; empty until start-up has set it.
    static const std::shared_ptr<const Catalogue>& Get();
    static void Set(std::shared_ptr<const Catalogue> catalogue);
};

} // namespace Quorvane

namespace Quorvane::Scenes {

class CatalogueWiring {
public:
    // Gives the run progression its starter deck, draft pools, reward pool, unsummon card and enemy
    // rosters, as lists on child objects of `app`. Without a catalogue the lists stay empty and an
    // error line says so.
    static void WireProgression(engine::GameObject& app, Progression::ProgressionSystem& progression,
                                const std::shared_ptr<const Catalogue>& catalogue);
};

} // namespace Quorvane::Scenes
