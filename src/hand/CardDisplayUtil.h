// The one shared holder of the card frames (by card kind, and by demon for pose cards) and of the
// player's pose pictures (by summon kind). The card view asks it for a frame; the summon sequence asks
// it for the player's pose.
#pragma once
#include "cards/CardScriptable.h"
#include "cards/EffectType.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Sprite.h"


namespace Quorvane::Deck {

class CardDisplayUtil : public engine::Component, public engine::SingleInstance<CardDisplayUtil> {
public:

    // A second holder that wakes while one is registered removes its own object.
    void Awake() override;

    // Attack, Defense and Status cards by kind; Pose cards by their first effect's demon; a reward
    // card has no frame (nullptr). std::out_of_range naming "Type" for anything else.
    engine::SpritePtr BackgroundFromCardType(const Card::CardScriptable& card) const;
    // std::out_of_range naming "type" for a kind that is not a summon.
    engine::SpritePtr PoseFromEffectType(Card::EffectType type) const;

    // The game's own frames and poses (svg/ui/card_*.svg, svg/poses/*.svg).
    void UseDefaultPictures();

private:
    engine::SpritePtr _attackBackground;
    engine::SpritePtr _defenseBackground;
    engine::SpritePtr _statusBackground;
    engine::SpritePtr _poseBackground;
    engine::SpritePtr _poseAttackBackground;
    engine::SpritePtr _poseDefenseBackground;
    engine::SpritePtr _poseStatusBackground;
    engine::SpritePtr _attackPose;
    engine::SpritePtr _defensePose;
    engine::SpritePtr _statusPose;
    engine::SpritePtr _nonePose;
};

} // namespace Quorvane::Deck
