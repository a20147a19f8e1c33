// One effect of a card: a kind and an amount. A plain value, copied freely; the resolution of a played
// card rewrites the amounts on its own copy.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <string>

#include "cards/EffectType.h"

namespace Quorvane::Deck::Card {

struct CardEffect {
    EffectType Type = EffectType::None;
    std::int32_t Amount = 0; // 0 for effects without an amount (the summons)

    // Added to the shown amount when the current demon strengthens / weakens the effect, indexed by
    // the minigame score 0..2; index 3 is the state without a demon.
    static constexpr std::array<std::int32_t, 4> _buff{1, 1, 2, 0};
    static constexpr std::array<std::int32_t, 4> _nerf{-2, -1, -1, 0};

    CardEffect() = default;
    CardEffect(EffectType type, int amt) : Type(type), Amount(amt) {}
    CardEffect(const CardEffect& toCopy) = default;
    CardEffect& operator=(const CardEffect&) = default;

    // Card order: by kind number, then the larger amount first. A missing effect sorts after (1).
    int CompareTo(const CardEffect& other) const;
    int CompareTo(const CardEffect* other) const;
    // For callers that hold "some object": empty → 1, a CardEffect (or pointer to one) compares,
    // anything else throws std::invalid_argument("Object is not a CardEffect").
    int CompareTo(const std::any& obj) const;

    // In-process only; never persisted.
    int GetHashCode() const;
    bool operator==(const CardEffect&) const = default;

    // The card text template of a kind, with "{0}" where the amount goes.
    static std::string DescriptionFromType(EffectType type);
    std::string Desc() const { return DescriptionFromType(Type); }
    // The template with the amount filled in and coloured by what the current demon does to it.
    std::string FormattedDesc(EffectType CurrentSummon, int gameScore) const;
    // Just the amount as the text shows it, coloured the same way; empty for an effect without one.
    std::string FormattedAmount(EffectType CurrentSummon, int gameScore) const;
};

} // namespace Quorvane::Deck::Card
