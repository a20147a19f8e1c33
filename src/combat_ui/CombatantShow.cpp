/*
 * Translates the changes of one combatant into particle effects and animation poses. Awake
 * subscribes OnChange and OnDestroy ends that subscription; in between, OnChange drops other
 * combatants' changes and picks an effect, a pose or both by kind, cause and side. Effects go into
 * the effect player's queue, while poses go straight to the animator. Arrival and readiness are
 * different: they build the hair and set up the effect player that later changes rely on.
 */
#include "combat_ui/CombatantShow.h"

#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"
#include "combat_ui/DisperseFXAmongRenderers.h"
#include "combat/characters/Enemy.h"
#include "combat_ui/animation/CharacterAnimator.h"
#include "combat_ui/animation/EnemyAnimation.h"
#include "combat_ui/animation/PlayerAnimation.h"
#include "engine/core/Log.h"

namespace Quorvane::Combat::UI {

using CharacterSystem::CombatantChange;
using CharacterSystem::CombatantEvents;
using CharacterSystem::Enemy;
using CharacterSystem::Animation::EnemyAnimation;
using CharacterSystem::Animation::PlayerAnimation;
using CharacterSystem::Animation::AnimationTriggers;
using Deck::Card::EffectType;
using Kind = CombatantChange::Kind;

void CombatantShow::Awake()
{
    // The id is kept because OnDestroy needs it to end this subscription.
    _changes = CombatantEvents::Follow(this, &CombatantShow::OnChange);
}

void CombatantShow::OnDestroy() { CombatantEvents::Unsubscribe(_changes); }

// From now on the client's animations are its hair's: the enemy's animator plays them on the hair's
// state machine, and the hair lands the enemy's blows.
void CombatantShow::MakeHair()
{
    // The cast gives null for a combatant that is not an Enemy as well as for an empty link, so
    // both end in the error below.
    const auto* client = dynamic_cast<const Enemy*>(_links.Who.Get());
    const std::string name = client && client->Scriptable() ? client->Scriptable()->Hair : std::string();
    const engine::Template* hair = client && client->Scriptable() ? engine::Resources::Load(name) : nullptr;
    // Also reached when the client has no Scriptable; the name in the message is then empty.
    if (!hair) {
        engine::Log::Error("Enemy: no hair template named \"" + name + "\"");
        return;
    }
    // Only an EnemyAnimation can take hair, so another kind of animator is reported the same way
    // as none.
    auto* animator = dynamic_cast<EnemyAnimation*>(_links.Animator.Get());
    if (!animator) {
        engine::Log::Error("Enemy: the enemy has no animator to make its hair");
        return;
    }
    animator->InstantiateHair(*hair);
}

void CombatantShow::OnChange(const CombatantChange& change)
{
    CharacterSystem::Character* who = _links.Who.Get();
    // The events carry every combatant's changes; without this test one fighter's hit would show
    // on the others too.
    if (!who || change.Who != who) return;
    const bool player = who->IsPlayer();
    // PlayFX only queues: effects asked for close together play one after another. A missing
    // effect player loses the effect but not the pose, and the other way round for the animator.
    auto fx = [this](ParticleType type) {
        if (auto* effects = _links.Effects.Get()) effects->PlayFX(type);
    };
    auto pose = [this](AnimationTriggers trigger) {
        if (auto* animator = _links.Animator.Get()) animator->PlayAnimation(trigger);
    };
    switch (change.What) {
    case Kind::Damage:
        // A burn shows on either side. Other damage to the player shows nothing here, since
        // BlowLands carries that reaction.
        if (change.Cause == EffectType::Burn) {
            fx(ParticleType::Burn);
            pose(AnimationTriggers::Hurt);
        } else if (change.Cause != EffectType::Recoil && !player) {
            // A Blow of 0 shows as guard, any other value as a hit.
            fx(change.Blow != 0 ? ParticleType::EnemyHit : ParticleType::Guard);
        }
        break;
    case Kind::Guard: fx(ParticleType::Guard); break;
    case Kind::Heal:
        fx(ParticleType::Heal);
        pose(AnimationTriggers::Heal);
        break;
    case Kind::Rinsed: fx(ParticleType::Rinse); break;
    case Kind::Paralysed: fx(ParticleType::Paralyze); break;
    case Kind::StatusApplied:
        switch (change.Cause) {
        case EffectType::DelayedHeal: fx(ParticleType::Heal); break;
        case EffectType::Spikes: fx(ParticleType::SpikesApplied); break;
        case EffectType::Block:
            fx(player ? ParticleType::PlayerBlock : ParticleType::EnemyBlock);
            pose(AnimationTriggers::Guard);
            break;
        default:
            // The player's reaction to a hostile status comes from the enemy's attack animation.
            if (!player) fx(ParticleType::Status);
            break;
        }
        break;
    case Kind::StatusPlayed:
        switch (change.Cause) {
        case EffectType::Recoil: fx(ParticleType::SpikesRecoil); break;
        case EffectType::Block: pose(AnimationTriggers::Guard); break;
        // The same status is a different gesture by side: the player takes the Status pose, the
        // enemy its Attack pose.
        case EffectType::Burn:
        case EffectType::Paralysis:
        case EffectType::Weak:
        case EffectType::Vulnerable: pose(player ? AnimationTriggers::Status : AnimationTriggers::Attack); break;
        case EffectType::Spikes: break;
        default:
            // For causes not named above, only the player poses; the enemy stays still.
            if (player) pose(AnimationTriggers::Status);
            break;
        }
        break;
    case Kind::Attacks: pose(AnimationTriggers::Attack); break;
    case Kind::BlowLands:
        // Zero is tested first: against a defence of 0 it would fail the comparison below and show
        // as guard. For other amounts, 5 against 3 hurts, and 5 against 5 shows guard.
        if (change.Amount == 0) {
            fx(ParticleType::Status);
            pose(AnimationTriggers::Hurt);
        } else if (who->CurrentDefense() < change.Amount) {
            pose(AnimationTriggers::Hurt);
            fx(ParticleType::PlayerHit);
        } else {
            fx(ParticleType::Guard);
        }
        break;
    case Kind::Victory:
        if (player) pose(AnimationTriggers::Victory);
        break;
    case Kind::Defeat:
        if (player) pose(AnimationTriggers::Defeat);
        break;
    case Kind::Pose: pose(change.Trigger); break;
    case Kind::Summons:
        // Cause tells the animator which summon to play; an animator that is not a PlayerAnimation
        // is passed over silently.
        if (auto* animator = dynamic_cast<PlayerAnimation*>(_links.Animator.Get())) animator->PlaySummon(change.Cause);
        break;
    case Kind::Arrives: MakeHair(); break;
    // Initialize fixes the emission scale from the sprites present, so 6 sprites give 3. Later
    // effects gather the sprites again but keep that scale, so hair made after this point is not
    // counted in it.
    case Kind::Ready:
        // The effects spread over the pictures that are there now.
        if (auto* effects = _links.Effects.Get()) effects->Initialize();
        break;
    // These kinds show nothing here. With no default, compiler warnings can point out a kind added
    // later.
    case Kind::GuardBroken:
    case Kind::ManaSpent:
    case Kind::ManaRefilled:
    case Kind::MaximumHealth:
    case Kind::Health:
    case Kind::GuardShown:
    case Kind::ManaShown:
    case Kind::ManaShort:
    case Kind::StatusShown:
    case Kind::IntentShown:
    case Kind::SummonShown:
    case Kind::ClientChosen:
    case Kind::NameShown: break;
    }
}

} // namespace Quorvane::Combat::UI
