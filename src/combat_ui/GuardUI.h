// A combatant's guard badge. For now it keeps the guard it shows; the badge's pop, float and hide
// come with the widgets' own work.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::CharacterSystem {

class GuardUI : public engine::Component {
public:
    void UpdateDefense(int currentDefense) { _shown = currentDefense; }
    int ShownDefense() const { return _shown; }

private:
    int _shown = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
