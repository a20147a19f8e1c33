// A button action that loads the fight scene for the day's enemy. It changes neither the game state
// nor the run.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane {

class NextEnemy : public engine::Component {
public:
    void GoToNextEnemy();
};

} // namespace Quorvane
