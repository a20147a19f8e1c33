// Which hints of the first-fight guide the player has seen, stored under a key of its own so each
// shows once on an install, across launches.
#pragma once

#include "progression/ASerializable.h"

namespace Quorvane::Progression {

class HintsShown : public ASerializable<HintsShown> {
public:
    bool PlayCard = false;
    bool Intent = false;
    bool EndTurn = false;
    bool Rune = false;

    std::string GetSaveLoc() const override { return StorageKey; }
    const HintsShown& GetSerializableObject() const override { return *this; }
    bool operator==(const HintsShown&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("PlayCard", self.PlayCard);
        v("Intent", self.Intent);
        v("EndTurn", self.EndTurn);
        v("Rune", self.Rune);
    }

    static constexpr const char* StorageKey = "Hints";
};

} // namespace Quorvane::Progression
