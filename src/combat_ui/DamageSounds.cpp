/*
 * Plays the sounds of damage and ignores other changes. Listen subscribes OnChange once, and
 * OnChange picks the sounds from the side that was hurt and the cause.
 */
#include "combat_ui/DamageSounds.h"

#include "audio/AudioManager.h"
#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"

namespace Quorvane::Combat::UI {

using Audio::SoundEffects;
using CharacterSystem::CombatantChange;
using Deck::Card::EffectType;

namespace {
void Play(SoundEffects sound)
{
    if (auto* audio = Audio::AudioManager::Instance.Get()) audio->PlaySoundEffect(sound);
}

void OnChange(const CombatantChange& change)
{
    // Who is tested here because IsPlayer below needs it.
    if (change.What != CombatantChange::Kind::Damage || !change.Who) return;
    const bool player = change.Who->IsPlayer();
    Play(player ? SoundEffects::PlayerHurt : SoundEffects::EnemyHurt);
    // Adds to the hurt sound above: a burn gives two sounds, recoil one.
    if (change.Cause == EffectType::Burn)
        Play(SoundEffects::Burn);
    else if (change.Cause != EffectType::Recoil && !player)
        Play(SoundEffects::EnemyHurt); // a card's blow on the client: its chair and hair take it too
}
} // namespace

void DamageSounds::Listen()
{
    // Initialised on the first call only, so later calls add no second subscription.
    static const int subscription = CharacterSystem::CombatantEvents::Subscribe(OnChange);
    (void)subscription;
}

} // namespace Quorvane::Combat::UI
