// The player's game speed (1, 2 or 3 times), stored under a key of its own beside "Settings", so
// the settings record keeps the text it has always had.
#pragma once
#include <cstdint>

#include "progression/ASerializable.h"

namespace Quorvane::Progression {

class GameSpeedSetting : public ASerializable<GameSpeedSetting> {
public:
    static constexpr std::int32_t Slowest = 1;
    static constexpr std::int32_t Fastest = 3;

    std::int32_t Speed = Slowest;

    // The speed to play at: a stored number outside the offered ones (a hand edit) plays at 1×.
    std::int32_t Effective() const { return Speed >= Slowest && Speed <= Fastest ? Speed : Slowest; }

    std::string GetSaveLoc() const override { return StorageKey; }
    const GameSpeedSetting& GetSerializableObject() const override { return *this; }
    bool operator==(const GameSpeedSetting&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("Speed", self.Speed);
    }

    static constexpr const char* StorageKey = "GameSpeed";
};

} // namespace Quorvane::Progression
