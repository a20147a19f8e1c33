/*
 * Maps card types and summon effects to pictures held as members, which UseDefaultPictures fills.
 * A lookup returns the stored pointer without loading anything, so the pictures have to be set
 * before the first card asks. Kinds with no picture throw, apart from the health, mana and
 * card-removal rewards, which get nullptr.
 */
#include "hand/CardDisplayUtil.h"

#include <stdexcept>
#include <string>

#include "engine/render/TextureCache.h"

namespace Quorvane::Deck {

using Card::CardType;
using Card::EffectType;
using Card::Reward;

namespace {
// Being noreturn, it may end a switch case without a break: control cannot run on into the next
// one.
[[noreturn]] void NoFrameFor(CardType type)
{
    throw std::out_of_range("Type: " + std::to_string(static_cast<int>(type)) + " has no card background");
}
} // namespace

void CardDisplayUtil::Awake()
{
    if (!ClaimInstance()) return;
}

engine::SpritePtr CardDisplayUtil::BackgroundFromCardType(const Card::CardScriptable& card) const
{
    switch (card.Type) {
    case CardType::Attack: return _attackBackground;
    case CardType::Defense: return _defenseBackground;
    case CardType::Status: return _statusBackground;
    case CardType::Pose: {
        // A pose card with no effects counts as None and so throws, just like one whose first
        // effect is not a summon. For Summon_Defense followed by Summon_Attack the first decides,
        // giving _poseDefenseBackground.
        const EffectType demon = card.EffectList.empty() ? EffectType::None : card.EffectList.front().Type;
        switch (demon) {
        case EffectType::Summon_Attack: return _poseAttackBackground;
        case EffectType::Summon_Defense: return _poseDefenseBackground;
        case EffectType::Summon_Status: return _poseStatusBackground;
        case EffectType::Summon_None: return _poseBackground;
        default: NoFrameFor(card.Type);
        }
    }
    case CardType::SpecialReward:
        if (card.SpecialReward == Reward::Health || card.SpecialReward == Reward::Mana ||
            card.SpecialReward == Reward::RemoveCard)
            return nullptr;
        NoFrameFor(card.Type);
    case CardType::None:
    case CardType::Ancient: break;
    }
    // Also catches a number outside the enum, which matches no case above.
    NoFrameFor(card.Type);
}

engine::SpritePtr CardDisplayUtil::PoseFromEffectType(EffectType type) const
{
    switch (type) {
    case EffectType::Summon_Attack: return _attackPose;
    case EffectType::Summon_Defense: return _defensePose;
    case EffectType::Summon_Status: return _statusPose;
    case EffectType::Summon_None: return _nonePose;
    default: break;
    }
    throw std::out_of_range("type: " + std::to_string(static_cast<int>(type)) + " is not a summon");
}

void CardDisplayUtil::UseDefaultPictures()
{
    using engine::Sprites;
    _attackBackground = Sprites::Load("svg/ui/card_attack.svg");
    _defenseBackground = Sprites::Load("svg/ui/card_defense.svg");
    _statusBackground = Sprites::Load("svg/ui/card_status.svg");
    _poseBackground = Sprites::Load("svg/ui/card_pose_none.svg");
    // File names differ from the members: style is attack, lush is defense and dye is status, here
    // and in the poses below.
    _poseAttackBackground = Sprites::Load("svg/ui/card_pose_style.svg");
    _poseDefenseBackground = Sprites::Load("svg/ui/card_pose_lush.svg");
    _poseStatusBackground = Sprites::Load("svg/ui/card_pose_dye.svg");
    _attackPose = Sprites::Load("svg/poses/style.svg");
    _defensePose = Sprites::Load("svg/poses/lush.svg");
    _statusPose = Sprites::Load("svg/poses/dye.svg");
    _nonePose = Sprites::Load("svg/poses/none.svg");
}

} // namespace Quorvane::Deck
