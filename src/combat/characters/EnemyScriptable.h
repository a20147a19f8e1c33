// An enemy definition: a salon client with its pictures, its hair rig and one EnemyDifficulty per
// level. Shared and read-only (EnemyPtr). Its identity is EnemyID alone: the run record stores enemies
// by GetHashCode(), the same 32 bits read as signed.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/characters/EnemyDifficulty.h"
#include "engine/render/Sprite.h"

namespace Quorvane::Combat::CharacterSystem {

class EnemyScriptable {
public:
    std::uint32_t EnemyID = 0; // 4294967295 is reserved: stored as -1 it means "no boss"
    std::vector<EnemyDifficulty> EnemyLevels; // indexed by level; a run reaches levels 0..6
    engine::SpritePtr EnemySprite;
    engine::SpritePtr EnemyBeforeSprite;
    engine::SpritePtr EnemyAfterSprite;
    std::string Hair; // name of the hair template instantiated for the fight
    engine::SpritePtr EnemyThumbnail;
    engine::SpritePtr EnemyBeatenThumbnail;
    std::string AssetName; // the catalogue id of the definition ("curly"), for reports
    std::string Name;      // what the player reads above the client in the fight ("Curly Sue")

    bool Equals(const EnemyScriptable* other) const { return other && other->EnemyID == EnemyID; }
    // False when empty or not an enemy definition (a pointer or shared pointer to one).
    bool Equals(const std::any& other) const;
    bool operator==(const EnemyScriptable& other) const { return EnemyID == other.EnemyID; }
    int GetHashCode() const { return static_cast<std::int32_t>(EnemyID); }
};

using EnemyPtr = std::shared_ptr<const EnemyScriptable>;

} // namespace Quorvane::Combat::CharacterSystem
