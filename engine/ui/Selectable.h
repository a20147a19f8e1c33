// Base of the widgets a player operates (slider, toggle): one interactable switch, which a canvas
// group above can veto just as it does for a button.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {

class Selectable : public Component {
  public:
    bool interactable = true;

    // Interactable here, enabled and active, and not switched off by any canvas group above.
    bool IsInteractable() const;
};

} // namespace engine
