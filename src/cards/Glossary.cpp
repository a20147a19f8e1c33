/*
 * Maps an effect kind to a fixed text through one switch; X stays a literal letter, since no
 * amount is passed in.
 */
#include "cards/Glossary.h"

namespace Quorvane::Combat::UI {

using Quorvane::Deck::Card::EffectType;

std::string GlossaryText(EffectType type)
{
    switch (type) {
    case EffectType::Block: return "<b>Block X:</b> Generate X guard at the end of turn";
    case EffectType::Rinse: return "<b>Rinse X:</b> Remove X amount from each harmful status";
    case EffectType::Burn: return "<b>Burn X:</b> Take X damage at the beginning of turn";
    // The percentages here and below are plain text, so changing a number in the rules does not
    // change what the player reads.
    case EffectType::Paralysis: return "<b>Paralysis:</b> 25% to be unable to take turn";
    case EffectType::Spikes: return "<b>Spikes X:</b> Upon taking damage, deal X to the attacker";
    case EffectType::Weak: return "<b>Weak:</b> Deal 20% less damage";
    case EffectType::Vulnerable: return "<b>Frail:</b> Take 20% more damage from attacks";
    case EffectType::Summon_Attack: return "Improve your offense, weaken your defense";
    case EffectType::Summon_Defense: return "Improve your defense, weaken your status";
    case EffectType::Summon_Status: return "Improve your status, weaken your offense";
    case EffectType::Summon_None: return "Lose all benefits and drawbacks of your current summon";
    // With a default, the compiler's usual warning about an unhandled enum value stays silent:
    // Draw (16) lands here, as would a newly added kind until it gets its own case.
    default:
        // Heal and everything outside Block..Summon_None has no entry yet.
        return "DEV Note: This card type is still being implemented, let the devs know something went wrong";
    }
}

} // namespace Quorvane::Combat::UI
