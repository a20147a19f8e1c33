// Lifetime run counters, stored under "PersistentSave" after every increment.
#pragma once
#include <cstdint>

#include "engine/core/Saturating.h"
#include "progression/ASerializable.h"

namespace Quorvane::Progression {

// Three separate tallies from which the totals are worked out on demand, so no stored sum can
// disagree with them.
class PersistentSaveInfo : public ASerializable<PersistentSaveInfo> {
public:
    std::int32_t AbandonedRuns = 0;
    std::int32_t FailedRuns = 0;
    std::int32_t SuccessfulRuns = 0;

    PersistentSaveInfo() = default;

    // Saturating, because a counter may stand at the top of its range: 2147483647 failed plus 1
    // abandoned stays 2147483647, where a plain sum would overflow and could turn negative, making
    // HasTotalRuns false.
    std::int32_t TotalRuns() const { return engine::SaturatingAdd(FailedRuns, SuccessfulRuns, AbandonedRuns); }
    // Whether the opening pose-card draft and the difficulty slider are offered.
    bool HasTotalRuns() const { return TotalRuns() > 0; }
    // Leaves abandoned runs out: with 2 abandoned and none lost or won, TotalRuns is 2 but
    // CompletedRuns is 0.
    std::int32_t CompletedRuns() const { return engine::SaturatingAdd(FailedRuns, SuccessfulRuns); }
    bool HasCompletedRun() const { return CompletedRuns() > 0; }

    std::string GetSaveLoc() const override { return StorageKey; }
    const PersistentSaveInfo& GetSerializableObject() const override { return *this; }

    bool operator==(const PersistentSaveInfo&) const = default;

    // Self is a template parameter so that one field list can serve both a const record being
    // written and a mutable one being read.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("AbandonedRuns", self.AbandonedRuns);
        v("FailedRuns", self.FailedRuns);
        v("SuccessfulRuns", self.SuccessfulRuns);
    }

private:
    static constexpr const char* StorageKey = "PersistentSave";
};

} // namespace Quorvane::Progression
