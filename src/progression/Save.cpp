/*
 * Builds a complete run record from values the caller already holds, one argument per field.
 */
#include "progression/Save.h"

#include <utility>

namespace Quorvane::Progression {

// The four lists are taken by value and moved into the fields, so temporaries are not copied
// again. Nothing is range-checked, and neighbouring arguments share a type, so swapping two of
// them still compiles.
Save::Save(std::int32_t day, std::int32_t difficulty, std::int32_t health, std::int32_t maxHealth,
           std::int32_t maxMana, std::vector<std::uint64_t> draftedCards, std::vector<std::uint64_t> poseCards,
           std::vector<std::uint64_t> removedCards, std::vector<std::int32_t> drawnEnemies, std::int32_t boss,
           std::int32_t totalManaUsed, std::int32_t totalTurnNum, std::int32_t totalCardsUsed,
           std::int32_t currentRunDuration)
    : Day(day), Difficulty(difficulty), RunHealth(health), MaxHealth(maxHealth), MaxMana(maxMana),
      DraftedCards(std::move(draftedCards)), PoseCards(std::move(poseCards)), RemovedCards(std::move(removedCards)),
      DrawnEnemies(std::move(drawnEnemies)), Boss(boss), TotalManaUsed(totalManaUsed), TotalTurnNum(totalTurnNum),
      TotalCardsUsed(totalCardsUsed), CurrentRunDuration(currentRunDuration)
{
}

} // namespace Quorvane::Progression
