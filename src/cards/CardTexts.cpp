// The card texts word for word, and how an amount is coloured (and, on a card, marked) when the
// current demon changes it.
#include <stdexcept>
#include <string>

#include "cards/CardEffect.h"
#include "cards/Reward.h"

namespace Quorvane::Deck::Card {

// The switch has no default label, so a compiler's switch warning can point out a kind added
// without a text. A number outside the enum passes all the cases and reaches the throw.
std::string CardEffect::DescriptionFromType(EffectType type)
{
    switch (type) {
    case EffectType::None: return "";
    case EffectType::Recoil: return "Deal {0} recoil damage";
    case EffectType::DelayedHeal: return "Restore {0} health next turn";
    case EffectType::Attack: return "Deal {0} damage";
    case EffectType::Block: return "Gain {0} <b>block</b>";
    case EffectType::Heal: return "Restore {0} health";
    case EffectType::Rinse: return "<b>Rinse</b> {0} from each status";
    case EffectType::Burn: return "Apply {0} <b>burn</b>";
    case EffectType::Paralysis: return "Apply {0} <b>paralysis</b>";
    case EffectType::Spikes: return "Gain {0} <b>spikes</b>";
    case EffectType::Weak: return "Apply {0} <b>weak</b>";
    case EffectType::Vulnerable: return "Apply {0} <b>frail</b>";
    case EffectType::Summon_Attack: return "Summon the Style demon";
    case EffectType::Summon_Defense: return "Summon the Lush demon";
    case EffectType::Summon_Status: return "Summon the Dye demon";
    case EffectType::Summon_None: return "Return any summon";
    case EffectType::Draw: return "Draw {0} card(s)";
    }
    throw std::out_of_range("type: " + std::to_string(static_cast<int>(type)) + " is not an EffectType");
}

namespace {

enum class Shift { Plain, Strengthened, Weakened };

// What the summoned demon does to an effect of kind t. The text must show the amount the played rule
// gives, so these classes follow the combatants' summon rule field for field.
Shift Classify(EffectType summon, EffectType t)
{
    // A demon raises one class and lowers another, and the rest stays plain: under Summon_Defense
    // an Attack is unchanged. Summon_None, and a value that is no summon, land in the default and
    // change nothing.
    switch (summon) {
    case EffectType::Summon_Attack:
        if (t == EffectType::Attack) return Shift::Strengthened;
        if (IsDefenceEffect(t)) return Shift::Weakened;
        return Shift::Plain;
    case EffectType::Summon_Defense:
        if (IsDefenceEffect(t)) return Shift::Strengthened;
        if (IsStatusEffect(t)) return Shift::Weakened;
        return Shift::Plain;
    case EffectType::Summon_Status:
        if (IsStatusEffect(t)) return Shift::Strengthened;
        if (t == EffectType::Attack) return Shift::Weakened;
        return Shift::Plain;
    default: return Shift::Plain;
    }
}

std::int32_t TableAt(const std::array<std::int32_t, 4>& table, int gameScore)
{
    // Scores 0 to 3 pass; -1 or 4 throws before the index is used. FormattedAmount gets here only
    // for a shifted effect, so a plain one accepts any score.
    if (gameScore < 0 || gameScore >= static_cast<int>(table.size()))
        throw std::out_of_range("Index was outside the bounds of the array.");
    return table[static_cast<size_t>(gameScore)];
}

std::string ReplaceAmount(std::string text, const std::string& amount)
{
    const std::string marker = "{0}";
    // The search resumes behind the inserted amount, so inserted text is never scanned again. In
    // "Deal {0} damage" the marker is found at 5, and the next search starts at 5 plus the length
    // of the amount.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + amount.size()))
        text.replace(at, marker.size(), amount);
    return text;
}

} // namespace

std::string CardEffect::FormattedDesc(EffectType CurrentSummon, int gameScore) const
{
    const std::string text = Desc();
    // Summon effects carry no amount and their texts no "{0}".
    if (Amount == 0) return text;
    return ReplaceAmount(text, FormattedAmount(CurrentSummon, gameScore));
}

std::string CardEffect::MarkedDesc(EffectType CurrentSummon, int gameScore) const
{
    const std::string text = Desc();
    // FormattedAmount returns an empty string for 0, so going on would cut the marker out of the
    // sentence; the template is returned untouched instead.
    if (Amount == 0) return text;
    return ReplaceAmount(text, FormattedAmount(CurrentSummon, gameScore, true));
}

// Shares Classify with FormattedAmount, so the sign agrees with the colour and mark on the card.
// It gives the direction alone; the size of the change also needs the score.
int CardEffect::SummonShift(EffectType CurrentSummon) const
{
    switch (Classify(CurrentSummon, Type)) {
    case Shift::Strengthened: return 1;
    case Shift::Weakened: return -1;
    case Shift::Plain: break;
    }
    return 0;
}

std::string CardEffect::FormattedAmount(EffectType CurrentSummon, int gameScore, bool marked) const
{
    if (Amount == 0) return {};
    switch (Classify(CurrentSummon, Type)) {
    case Shift::Strengthened:
        // An Attack of 5 under Summon_Attack with score 2 shows 5 + 2 = 7. The sum is taken in 64
        // bits, so an amount near the 32-bit limit cannot overflow.
        return "<b><color=#6B02F5ff>" + std::to_string(std::int64_t{Amount} + TableAt(_buff, gameScore)) +
               (marked ? StrengthenedMark : "") + "</b></color>";
    case Shift::Weakened:
        // An Attack of 5 under Summon_Status with score 0 shows 5 - 2 = 3; with score 1 or 2 it
        // shows 4.
        return "<b><color=#D4024Bff>" + std::to_string(std::int64_t{Amount} + TableAt(_nerf, gameScore)) +
               (marked ? WeakenedMark : "") + "</b></color>";
    case Shift::Plain: break;
    }
    return "<color=black>" + std::to_string(Amount) + "</color>";
}

std::string RewardText(Reward reward)
{
    // Reward::None has no text and ends in the same throw as a number outside the enum, so callers
    // must ask only for cards that carry a reward.
    switch (reward) {
    case Reward::Health: return "Increase maximum health by 5";
    case Reward::Mana: return "Increase maximum mana by 1";
    case Reward::RemoveCard: return "Remove 1 card";
    case Reward::None: break;
    }
    throw std::out_of_range("reward: " + std::to_string(static_cast<int>(reward)) + " is not a special reward");
}

} // namespace Quorvane::Deck::Card
