/*
 * Implements ordering, identity and copying for card definitions. The CompareTo overloads narrow
 * step by step: the std::any form unwraps its argument through CardFromAny, the pointer form
 * settles null, and the reference form does the comparing. Equality and GetHashCode rest on an
 * instance number drawn at construction, while the key used by saves depends on Name alone, so two
 * cards can share a key and still be unequal.
 */
#include "cards/CardScriptable.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <stdexcept>

#include "cards/HashUtil.h"

namespace Quorvane::Deck::Card {

namespace {
// The card definition an "any object" argument refers to; isCard is false for any other type.
const CardScriptable* CardFromAny(const std::any& obj, bool& isCard)
{
    // std::any_cast matches the exact held type, so const and non-const pointers each need their
    // own line. A null pointer of a listed type leaves isCard true, which makes CompareTo return 1
    // instead of throwing.
    isCard = true;
    if (const auto* p = std::any_cast<const CardScriptable*>(&obj)) return *p;
    if (const auto* p = std::any_cast<CardScriptable*>(&obj)) return *p;
    if (const auto* p = std::any_cast<CardPtr>(&obj)) return p->get();
    if (const auto* p = std::any_cast<std::shared_ptr<CardScriptable>>(&obj)) return p->get();
    isCard = false;
    return nullptr;
}
} // namespace

std::uint64_t CardScriptable::NextInstanceId()
{
    static std::uint64_t next = 1;
    return next++;
}

CardScriptable::CardScriptable() : _instanceId(NextInstanceId()) {}

// Members are listed by hand because the identity must be fresh; a field added to the class has to
// be added here and in operator=, or copies silently lose it.
CardScriptable::CardScriptable(const CardScriptable& other)
    : IHashable(other), Type(other.Type), EffectList(other.EffectList), SpecialReward(other.SpecialReward),
      Image(other.Image), Cost(other.Cost), Name(other.Name), AssetName(other.AssetName),
      _instanceId(NextInstanceId())
{
}

CardScriptable& CardScriptable::operator=(const CardScriptable& other)
{
    if (this != &other) {
        Type = other.Type;
        EffectList = other.EffectList;
        SpecialReward = other.SpecialReward;
        Image = other.Image;
        Cost = other.Cost;
        Name = other.Name;
        AssetName = other.AssetName;
    }
    return *this;
}

int CardScriptable::CompareTo(const CardScriptable& other) const
{
    // Effects beyond the shorter list carry no weight: {Attack 5, Block 3} against {Attack 5} ties
    // on the one common effect, and the cost decides. A result of 0 therefore does not mean
    // Equals.
    const size_t common = std::min(EffectList.size(), other.EffectList.size());
    for (size_t i = 0; i < common; ++i) {
        const int c = EffectList[i].CompareTo(other.EffectList[i]);
        if (c != 0) return c;
    }
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{Cost} - other.Cost, INT_MIN, INT_MAX));
}

int CardScriptable::CompareTo(const CardScriptable* other) const
{
    if (!other) return 1;
    return CompareTo(*other);
}

int CardScriptable::CompareTo(const std::any& obj) const
{
    if (!obj.has_value()) return 1;
    bool isCard = false;
    const CardScriptable* card = CardFromAny(obj, isCard);
    if (!isCard) throw std::invalid_argument("Object is not a Card");
    return CompareTo(card);
}

bool CardScriptable::Equals(const CardScriptable* other) const
{
    if (!other) return false;
    if (other == this) return true;
    // Two definition objects are one card only when they are the same asset; in this engine a
    // definition object is its asset, so a distinct object (a copy included) is a different card.
    return other->_instanceId == _instanceId && other->Name == Name;
}

bool CardScriptable::Equals(const std::any& other) const
{
    bool isCard = false;
    const CardScriptable* card = CardFromAny(other, isCard);
    return isCard && Equals(card);
}

int CardScriptable::GetHashCode() const
{
    // The upper half is folded into the lower one because only 32 bits survive the cast.
    const std::uint64_t h = std::hash<std::uint64_t>{}(_instanceId) * 397u ^ std::hash<std::string>{}(Name);
    return static_cast<int>(static_cast<std::uint32_t>(h ^ (h >> 32)));
}

std::uint64_t CardScriptable::GetCustomHashcode() const { return HashUtil::StringToHash(Name); }

} // namespace Quorvane::Deck::Card
