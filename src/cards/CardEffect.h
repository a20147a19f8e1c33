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
    // Marked, a strengthened amount also carries StrengthenedMark and a weakened one WeakenedMark,
    // so the change does not rest on the colour alone.
    std::string FormattedAmount(EffectType CurrentSummon, int gameScore, bool marked = false) const;
    // FormattedDesc with the marked amount: the text a card shows.
    std::string MarkedDesc(EffectType CurrentSummon, int gameScore) const;
    // +1 when the current demon strengthens this effect, -1 when it weakens it, 0 otherwise.
    int SummonShift(EffectType CurrentSummon) const;

    static constexpr const char* StrengthenedMark = "\xE2\x96\xB2"; // ▲
    static constexpr const char* WeakenedMark = "\xE2\x96\xBC";     // ▼
};

} // namespace Quorvane::Deck::Card
