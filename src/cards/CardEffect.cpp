#include "cards/CardEffect.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <stdexcept>

namespace Quorvane::Deck::Card {

namespace {
// The difference without signed overflow: only its sign matters to a sort, and extreme amounts from
// summon drawbacks must not turn it into undefined behaviour.
int Difference(std::int64_t a, std::int64_t b)
{
    return static_cast<int>(std::clamp<std::int64_t>(a - b, INT_MIN, INT_MAX));
}
} // namespace

int CardEffect::CompareTo(const CardEffect& other) const
{
    if (Type != other.Type) return Difference(static_cast<int>(Type), static_cast<int>(other.Type));
    return Difference(other.Amount, Amount);
}

int CardEffect::CompareTo(const CardEffect* other) const
{
    if (!other) return 1;
    return CompareTo(*other);
}

int CardEffect::CompareTo(const std::any& obj) const
{
    if (!obj.has_value()) return 1;
    if (const auto* e = std::any_cast<CardEffect>(&obj)) return CompareTo(*e);
    if (const auto* p = std::any_cast<const CardEffect*>(&obj)) return CompareTo(*p);
    if (const auto* p = std::any_cast<CardEffect*>(&obj)) return CompareTo(static_cast<const CardEffect*>(*p));
    throw std::invalid_argument("Object is not a CardEffect");
}

int CardEffect::GetHashCode() const
{
    const std::uint64_t h = std::hash<std::int32_t>{}(static_cast<std::int32_t>(Type)) * 31u +
                            std::hash<std::int32_t>{}(Amount);
    return static_cast<int>(static_cast<std::uint32_t>(h ^ (h >> 32)));
}

} // namespace Quorvane::Deck::Card
