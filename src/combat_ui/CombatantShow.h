// What a combatant's particles and animator show of its changes and acts. It follows the rules'
// events for its own combatant: a hit, a burn, guard, healing, a rinse, paralysis, a status landing
// or played, its attack, the enemy's blow reaching the player, the fight's end and the poses the
// fight asks for; the player's summon starts its rune and demon, the client's arrival makes the
// hair its animations play on, and once the combatant is ready its effect player gathers the
// pictures it plays among. The combatant never learns it is there.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::CharacterSystem {
class Character;
struct CombatantChange;
namespace Animation {
class CharacterAnimator;
}
} // namespace Quorvane::Combat::CharacterSystem

namespace Quorvane::Combat::UI {

class DisperseFXAmongRenderers;

class CombatantShow : public engine::Component {
public:
    struct Links {
        engine::Ref<CharacterSystem::Character> Who;
        engine::Ref<CharacterSystem::Animation::CharacterAnimator> Animator;
        engine::Ref<DisperseFXAmongRenderers> Effects;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Who", _links.Who).Require("Animator", _links.Animator).Require("Effects", _links.Effects);
    }

    // Listens from waking until it is destroyed.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChange(const CharacterSystem::CombatantChange& change);
    void MakeHair();
    Links _links;
    int _changes = 0;
};

} // namespace Quorvane::Combat::UI
