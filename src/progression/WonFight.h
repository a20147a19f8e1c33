// An ordinary fight that is won while its card draft is not over, stored under its own key the
// moment the client falls. A game closed or killed on the victory or draft panel then comes back
// to that draft (with the same offers once they have been shown) instead of fighting the day
// again; one killed after the choice went into the run goes on to the next day, and one killed
// while the removal reward waits for its card comes back at that removal.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "progression/ASerializable.h"

namespace Quorvane::Progression {

class WonFight : public ASerializable<WonFight> {
public:
    std::int32_t Day = 0;          // the run's day when the fight was won
    std::int32_t Enemy = -1;       // the beaten client's identity
    std::int32_t RunHealth = -1;   // the health the next fight begins with, as it stands now
    float FightSeconds = 0.f;      // game-clock seconds of the fight until it was decided
    std::vector<std::uint64_t> Offers; // the draft's card keys once shown, left to right
    bool Picked = false;           // the draft's choice is in the run record
    bool Removing = false;         // the removal reward is chosen; its card is not yet

    std::string GetSaveLoc() const override { return StorageKey; }
    const WonFight& GetSerializableObject() const override { return *this; }
    bool operator==(const WonFight&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("Day", self.Day);
        v("Enemy", self.Enemy);
        v("RunHealth", self.RunHealth);
        v("FightSeconds", self.FightSeconds);
        v("Offers", self.Offers);
        v("Picked", self.Picked);
        v("Removing", self.Removing);
    }

    static constexpr const char* StorageKey = "WonFight";
};

} // namespace Quorvane::Progression
