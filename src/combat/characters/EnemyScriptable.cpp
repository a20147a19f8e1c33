/*
 * Compares the definition by EnemyID with whatever a std::any holds, trying four pointer types in
 * turn because any_cast matches the stored type exactly; a null pointer gives false.
 */
#include "combat/characters/EnemyScriptable.h"

namespace Quorvane::Combat::CharacterSystem {

bool EnemyScriptable::Equals(const std::any& other) const
{
    if (const auto* p = std::any_cast<const EnemyScriptable*>(&other)) return Equals(*p);
    if (const auto* p = std::any_cast<EnemyScriptable*>(&other)) return Equals(*p);
    if (const auto* p = std::any_cast<EnemyPtr>(&other)) return Equals(p->get());
    if (const auto* p = std::any_cast<std::shared_ptr<EnemyScriptable>>(&other)) return Equals(p->get());
    return false;
}

} // namespace Quorvane::Combat::CharacterSystem
