// The current run, stored under "Progression" after every change of it.
#pragma once
#include <cstdint>
#include <vector>

#include "progression/ASerializable.h"

namespace Quorvane::Progression {

class Save : public ASerializable<Save> {
public:
    std::int32_t Day = 0;             // enemies drawn in this run = the day of the coming fight; 0: no run
    std::int32_t Difficulty = 0;      // 0, 1 or 2
    std::int32_t RunHealth = -1;      // health carried into the next fight; -1 means full health
    std::int32_t MaxHealth = 20;
    std::int32_t MaxMana = 3;
    std::vector<std::uint64_t> DraftedCards; // card keys of drafted non-pose cards, in drafting order
    std::vector<std::uint64_t> PoseCards;    // card keys of added pose cards (not the unsummon card)
    std::vector<std::uint64_t> RemovedCards; // card keys of starter cards removed by the reward
    std::vector<std::int32_t> DrawnEnemies;  // identities of the ordinary enemies drawn, in order
    std::int32_t Boss = -1;           // identity of the drawn boss; -1 while none is drawn
    std::int32_t TotalManaUsed = 0;
    std::int32_t TotalTurnNum = 0;
    std::int32_t TotalCardsUsed = 0;
    std::int32_t CurrentRunDuration = 0; // whole seconds spent in the run's fights

    Save() = default;
    Save(std::int32_t day, std::int32_t difficulty, std::int32_t health, std::int32_t maxHealth,
         std::int32_t maxMana, std::vector<std::uint64_t> draftedCards, std::vector<std::uint64_t> poseCards,
         std::vector<std::uint64_t> removedCards, std::vector<std::int32_t> drawnEnemies, std::int32_t boss,
         std::int32_t totalManaUsed, std::int32_t totalTurnNum, std::int32_t totalCardsUsed,
         std::int32_t currentRunDuration);

    std::string GetSaveLoc() const override { return StorageKey; }
    const Save& GetSerializableObject() const override { return *this; }

    bool operator==(const Save&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("Day", self.Day);
        v("Difficulty", self.Difficulty);
        v("RunHealth", self.RunHealth);
        v("MaxHealth", self.MaxHealth);
        v("MaxMana", self.MaxMana);
        v("DraftedCards", self.DraftedCards);
        v("PoseCards", self.PoseCards);
        v("RemovedCards", self.RemovedCards);
        v("DrawnEnemies", self.DrawnEnemies);
        v("Boss", self.Boss);
        v("TotalManaUsed", self.TotalManaUsed);
        v("TotalTurnNum", self.TotalTurnNum);
        v("TotalCardsUsed", self.TotalCardsUsed);
        v("CurrentRunDuration", self.CurrentRunDuration);
    }

private:
    static constexpr const char* StorageKey = "Progression";
};

} // namespace Quorvane::Progression
