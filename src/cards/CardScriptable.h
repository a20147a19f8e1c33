// A card definition: the player's cards and every enemy action are one of these. Definitions are
// shared, read-only assets (CardPtr); a played card is resolved on a private Clone(), which is a new
// card as far as identity goes.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardEffect.h"
#include "cards/CardType.h"
#include "cards/IHashable.h"
#include "cards/Reward.h"
#include "engine/render/Sprite.h"

namespace Quorvane::Deck::Card {

class CardScriptable;
using CardPtr = std::shared_ptr<const CardScriptable>;

class CardScriptable : public IHashable {
public:
    CardType Type = CardType::None;
    std::vector<CardEffect> EffectList;
    Reward SpecialReward = Reward::None;
    engine::SpritePtr Image; // Path names the svg; the renderer resolves the rest
    std::int32_t Cost = 0;
    std::string Name;
    std::string AssetName; // the catalogue id of the definition ("slash"), for reports

    CardScriptable();
    // A copy carries the same contents under a new identity: it is never Equal to its source.
    CardScriptable(const CardScriptable& other);
    CardScriptable& operator=(const CardScriptable& other); // contents only; keeps this identity
    ~CardScriptable() override = default;

    std::shared_ptr<CardScriptable> Clone() const { return std::make_shared<CardScriptable>(*this); }

    // True for a missing card or an empty one (Type None), which plays as nothing.
    static bool NullCheck(const CardScriptable* card) { return !card || card->Type == CardType::None; }
    static bool NullCheck(const CardPtr& card) { return NullCheck(card.get()); }

    // Card order: the first differing effect of the common prefix decides, then the cheaper card.
    int CompareTo(const CardScriptable& other) const;
    int CompareTo(const CardScriptable* other) const; // nullptr → 1
    // Empty → 1; a card definition (pointer or shared pointer) compares; anything else throws
    // std::invalid_argument("Object is not a Card").
    int CompareTo(const std::any& obj) const;

    // Identity: only the very same definition object is equal.
    bool Equals(const CardScriptable* other) const;
    bool Equals(const std::any& other) const;
    bool operator==(const CardScriptable& other) const { return Equals(&other); }
    int GetHashCode() const; // differs from run to run; never persisted

    // The stable key saves use: the hash of Name alone.
    std::uint64_t GetCustomHashcode() const override;

private:
    std::uint64_t _instanceId;
    static std::uint64_t NextInstanceId();
};

} // namespace Quorvane::Deck::Card
