// The enemy's hair rig: its pictures, its animator, and the pending blow of the attack being
// animated. The hair's attack animation raises the event "PlayerTakesDamage" at the moment the blow
// lands; the rig answers it with PlayerTakesDamage: the blow's damage is dealt then (not when the
// attack began), and the player flinches in time with the hair.
#pragma once
#include <functional>
#include <vector>

#include "cards/EffectType.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Combat::CharacterSystem {

class Player;

class EnemyHair : public engine::Component {
public:
    // The name of the animation event that lands the blow.
    static constexpr const char* BlowLandsEvent = "PlayerTakesDamage";

    struct Links {
        std::vector<engine::Ref<engine::SpriteRenderer>> Pictures; // faded with the client
        engine::Ref<engine::Animator> Animator;                    // raises the blow's event
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Animator", _links.Animator); }
    const std::vector<engine::Ref<engine::SpriteRenderer>>& HairSpriteRenderers() const { return _links.Pictures; }
    engine::Animator* HairAnimator() const { return _links.Animator.Get(); }

    // Finds the player of the scene and listens for the blow on the hair's animator.
    void Awake() override;

    // The player shows its reaction to the pending blow; the blow is then spent.
    void PlayerTakesDamage();
    // Set for every attack (its amount) and every hostile status (0) aimed at the player.
    void SetDamageAmount(int cardEffectAmount, Quorvane::Deck::Card::EffectType effectType);

    // The damage of the attack being animated, dealt when the blow lands (or by LandPendingBlow).
    void SetPendingBlow(std::function<void()> land);
    bool HasPendingBlow() const { return static_cast<bool>(_pendingBlow); }
    void LandPendingBlow();

    int PendingDamage() const { return _damage; }
    Quorvane::Deck::Card::EffectType PendingEffect() const { return _effectType; }

private:
    Links _links;
    engine::Ref<Player> _player;
    int _damage = 0;
    std::function<void()> _pendingBlow;
    Quorvane::Deck::Card::EffectType _effectType = Quorvane::Deck::Card::EffectType::None;
};

} // namespace Quorvane::Combat::CharacterSystem
