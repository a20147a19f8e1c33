// An empty component: nothing refers to it; it exists so that scenes carrying it still load.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::Deck {

class CardLibrary : public engine::Component {
public:
    CardLibrary() = default;
};

} // namespace Quorvane::Deck
