// A roster of enemies set in the scene: the ordinary enemies or the bosses. Enemies is the roster as
// a set (one entry per EnemyID, in roster order), made on first read and then kept as it is.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "combat/characters/EnemyScriptable.h"
#include "engine/core/GameObject.h"

namespace Quorvane {

class EnemyList : public engine::Component {
public:
    using EnemyPtr = Quorvane::Combat::CharacterSystem::EnemyPtr;

    EnemyList() = default;
    explicit EnemyList(std::vector<EnemyPtr> enemies) : _enemiesList(std::move(enemies)) {}

    // The editor's roster. A change after the first read of Enemies is not reflected there.
    void SetEnemiesList(std::vector<EnemyPtr> enemies) { _enemiesList = std::move(enemies); }
    const std::vector<EnemyPtr>& EnemiesList() const { return _enemiesList; }

    const std::vector<EnemyPtr>& Enemies();
    // Entries of the roster, duplicates included.
    int Count() const { return static_cast<int>(_enemiesList.size()); }

private:
    std::vector<EnemyPtr> _enemiesList;
    std::optional<std::vector<EnemyPtr>> _enemies;
};

} // namespace Quorvane
