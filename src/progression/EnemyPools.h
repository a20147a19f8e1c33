// The order in which the clients and bosses still to come will be drawn, stored under its own key
// each time a pool is shuffled (and once for a run stored before it was kept), so that a restart
// draws the same client for every later day. A pool is stored as it stood when shuffled: the
// clients the run has drawn since are still listed, and a rebuilt pool passes over them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "progression/ASerializable.h"

namespace Quorvane::Progression {

class EnemyPools : public ASerializable<EnemyPools> {
public:
    std::vector<std::int32_t> Enemies; // identities, first drawn first
    std::vector<std::int32_t> Bosses;

    std::string GetSaveLoc() const override { return StorageKey; }
    const EnemyPools& GetSerializableObject() const override { return *this; }
    bool operator==(const EnemyPools&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("Enemies", self.Enemies);
        v("Bosses", self.Bosses);
    }

    static constexpr const char* StorageKey = "EnemyPools";
};

} // namespace Quorvane::Progression
