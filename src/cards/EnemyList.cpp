/*
 * Reduces the roster to its distinct, non-null enemies on first read and caches the result.
 */
#include "cards/EnemyList.h"

#include <unordered_set>

namespace Quorvane {

const std::vector<EnemyList::EnemyPtr>& EnemyList::Enemies()
{
    if (!_enemies) {
        std::vector<EnemyPtr> set;
        std::unordered_set<std::uint32_t> seen;
        // The first entry with an EnemyID wins: IDs 1, 2, 1 keep the first two.
        for (const EnemyPtr& e : _enemiesList)
            if (e && seen.insert(e->EnemyID).second) set.push_back(e);
        _enemies = std::move(set);
    }
    return *_enemies;
}

} // namespace Quorvane
