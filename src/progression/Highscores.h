// Best results over all won runs, stored under "Highscores".
#pragma once
#include <cstdint>

#include "progression/ASerializable.h"

namespace Quorvane::Progression {

class Highscores : public ASerializable<Highscores> {
public:
    std::int32_t LowestTotalManaUsed = -1;  // -1: none yet
    std::int32_t LowestTotalCardsUsed = -1; // -1: none yet
    std::int32_t LowestTotalTurnNum = -1;   // -1: none yet
    // The best (lowest) overall score, mana + cards + turns, despite the name; 0: none yet.
    std::int32_t HighestOverallScore = 0;
    // True when the last update recorded a positive overall score; the menu offers the window then.
    bool IsValid = false;

    Highscores() = default;
    Highscores(std::int32_t lowestTotalManaUsed, std::int32_t lowestTotalCardsUsed, std::int32_t lowestTotalTurnNum,
               std::int32_t highestOverallScore)
        : LowestTotalManaUsed(lowestTotalManaUsed), LowestTotalCardsUsed(lowestTotalCardsUsed),
          LowestTotalTurnNum(lowestTotalTurnNum), HighestOverallScore(highestOverallScore)
    {
    }

    bool IsScoreValid() const { return IsValid; }

    std::string GetSaveLoc() const override { return StorageKey; }
    const Highscores& GetSerializableObject() const override { return *this; }

    bool operator==(const Highscores&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("LowestTotalManaUsed", self.LowestTotalManaUsed);
        v("LowestTotalCardsUsed", self.LowestTotalCardsUsed);
        v("LowestTotalTurnNum", self.LowestTotalTurnNum);
        v("HighestOverallScore", self.HighestOverallScore);
        v("IsValid", self.IsValid);
    }

private:
    static constexpr const char* StorageKey = "Highscores";
};

} // namespace Quorvane::Progression
