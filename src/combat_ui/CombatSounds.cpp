/*
 * Turns combatant changes into sounds. Listen subscribes OnChange once; OnChange works out which
 * side the change belongs to, picks by kind, and hands damage and statuses to helpers that also
 * look at the cause. Nothing is remembered between changes, so each sound follows from the change
 * and the combatant's state at that moment.
 */
#include "combat_ui/CombatSounds.h"

#include "audio/AudioManager.h"
#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"

namespace Quorvane::Combat::UI {

using Audio::SoundEffects;
using CharacterSystem::CombatantChange;
using Deck::Card::EffectType;
using Kind = CombatantChange::Kind;

namespace {
void Play(SoundEffects sound)
{
    // Without a live audio manager the sound is dropped, not kept for later.
    if (auto* audio = Audio::AudioManager::Instance.Get()) audio->PlaySoundEffect(sound);
}

void OnDamage(const CombatantChange& change, bool player)
{
    // The side's hurt sound comes first and the cause may add a second: a burn on the player gives
    // PlayerHurt and Burn, recoil on the enemy gives EnemyHurt alone.
    Play(player ? SoundEffects::PlayerHurt : SoundEffects::EnemyHurt);
    if (change.Cause == EffectType::Burn)
        Play(SoundEffects::Burn);
    else if (change.Cause != EffectType::Recoil && !player)
        Play(SoundEffects::EnemyHurt); // a card's blow on the client: its chair and hair take it too
}

// The acting side's sound for a status effect it plays.
void OnStatusPlayed(EffectType effect)
{
    switch (effect) {
    case EffectType::Recoil: Play(SoundEffects::SpikesRecoil); break;
    // Silent when played, because OnStatusApplied gives these two their sound as they land.
    case EffectType::Block:
    case EffectType::Spikes: break;
    default: Play(SoundEffects::Status); break;
    }
}

// The receiving side's sound when a status lands on it; the player's reaction to a hostile one
// comes with the enemy's attack.
void OnStatusApplied(EffectType status, bool player)
{
    switch (status) {
    case EffectType::DelayedHeal: break;
    case EffectType::Spikes: Play(SoundEffects::SpikesApplied); break;
    case EffectType::Block: Play(SoundEffects::Guard); break;
    default:
        if (!player) Play(SoundEffects::Status);
        break;
    }
}

void FadeMusicOut(bool isVictory)
{
    if (auto* audio = Audio::AudioManager::Instance.Get()) audio->FadeMusicOut(isVictory);
}

void OnChange(const CombatantChange& change)
{
    // Must come before IsPlayer, which needs a combatant to ask.
    if (!change.Who) return;
    const bool player = change.Who->IsPlayer();
    switch (change.What) {
    case Kind::Damage: OnDamage(change, player); break;
    case Kind::Heal: Play(SoundEffects::Heal); break;
    case Kind::Rinsed: Play(SoundEffects::Rinse); break;
    case Kind::Paralysed: Play(SoundEffects::Paralysis); break;
    case Kind::StatusApplied: OnStatusApplied(change.Cause, player); break;
    case Kind::StatusPlayed: OnStatusPlayed(change.Cause); break;
    case Kind::Attacks: Play(player ? SoundEffects::PlayerAttack : SoundEffects::EnemyAttack); break;
    case Kind::BlowLands:
        // An amount of 0 counts as a status, not a hit. Otherwise the defence at this moment
        // decides: 5 against 3 hurts, while 5 against 5 is fully held and makes no sound here.
        if (change.Amount == 0)
            Play(SoundEffects::Status);
        else if (change.Who->CurrentDefense() < change.Amount)
            Play(SoundEffects::PlayerHurt);
        break;
    case Kind::Victory:
        // Victory and defeat fade the music only when they are the player's, so the other side's
        // event cannot start a second fade.
        if (player) FadeMusicOut(true);
        break;
    case Kind::Defeat:
        if (player)
            FadeMusicOut(false);
        else
            Play(SoundEffects::EnemyDeath);
        break;
    // Listed by name instead of under a default, so a compiler that warns about unhandled
    // enumerators can point out a kind added later.
    case Kind::GuardBroken:
    case Kind::Guard:
    case Kind::ManaSpent:
    case Kind::ManaRefilled:
    case Kind::Pose:
    case Kind::MaximumHealth:
    case Kind::Health:
    case Kind::GuardShown:
    case Kind::ManaShown:
    case Kind::ManaShort:
    case Kind::StatusShown:
    case Kind::IntentShown:
    case Kind::SummonShown:
    case Kind::ClientChosen:
    case Kind::NameShown:
    case Kind::Summons:
    case Kind::Arrives:
    case Kind::Ready: break;
    }
}
} // namespace

void CombatSounds::Listen()
{
    // A function's static is initialised on the first call only, which keeps repeated calls from
    // subscribing twice and doubling every sound.
    static const int subscription = CharacterSystem::CombatantEvents::Subscribe(OnChange);
    (void)subscription;
}

} // namespace Quorvane::Combat::UI
