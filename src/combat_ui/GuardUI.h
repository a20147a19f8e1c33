// A combatant's guard badge: shown with its number while the guard is above 0. (Plain for now; the
// badge's pop, float and hide come with the widgets' own work.)
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Label;
}
namespace Quorvane::Scenes {
class CombatScene;
}

namespace Quorvane::Combat::CharacterSystem {

class GuardUI : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    void UpdateDefense(int currentDefense);
    int ShownDefense() const { return _shown; }

private:
    engine::Ref<engine::GameObject> _badge;
    engine::Ref<engine::Label> _number;
    int _shown = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
