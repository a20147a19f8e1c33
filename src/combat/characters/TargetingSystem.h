// Turns a played card into changes on the combatants. The player's cards and the enemy's actions
// are the same kind of object. Every play works on its own copy of the card: the copy's amounts are
// adjusted by the actor's summon and by the statuses of both sides, and its effects then resolve one
// by one, each followed by a wait until neither side is animating and a further 0.5 s of real time.
// Several plays may resolve at once; each keeps its own actor, target and copy.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "cards/CardScriptable.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Deck::Card {
class CardFormatter;
class HandManager;
} // namespace Quorvane::Deck::Card

namespace Quorvane::Combat::CharacterSystem {

class Character;
class Enemy;
class EnemyHair;
class Player;

class TargetingSystem : public engine::Component {
public:
    using CardPtr = Quorvane::Deck::Card::CardPtr;
    // Asked when a card view is played: it may show the card travelling to its target and answers
    // how long that takes (real seconds); the card is paid for at once and resolves when it lands.
    using CardFlight = std::function<float(const Quorvane::Deck::Card::CardFormatter*, const engine::GameObject*)>;

    struct Links {
        engine::Ref<Quorvane::Deck::Card::HandManager> Hand; // draws the cards a Draw effect asks for
        CardFlight Flight;                                   // none: a played card resolves at once
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Hand", _links.Hand); }

    void Initialize(Player* player, const std::vector<Enemy*>& enemies);

    // The player plays this card at the first enemy and pays its cost; a card it cannot pay for is
    // not played, nor is any card once the fight is decided.
    void PlayCard(const CardPtr& card);
    // A side has no health left (or is gone): the fight is decided and no card may be played.
    bool IsFightDecided() const;
    // The card shown by this view (the view on the object or among its children).
    void PlayCard(Quorvane::Deck::Card::CardFormatter* card);
    // A card the player cannot pay for: the mana gauge signals the lack; nothing else happens.
    void PlayCardWithInsufficientMana(const CardPtr& card);
    void PlayCardWithInsufficientMana(Quorvane::Deck::Card::CardFormatter* card);
    // The enemy performs the card against the player.
    void PlayEnemyActions(Enemy* enemy, const CardPtr& card);

    // The number of plays still resolving.
    int ResolvingCount() const;

    // How long a blow may wait for its animation before it lands anyway (real seconds).
    static constexpr float BlowWaitLimit = 1.5f;

private:
    using CardCopy = std::shared_ptr<Quorvane::Deck::Card::CardScriptable>;

    void PlayPlayerActions(Character* target, const CardPtr& card);
    void PlayActions(Character* character, std::vector<engine::Ref<Character>> targets, const CardPtr& card);
    void ModifyCardEffectByStatus(const CardPtr& card);
    engine::Routine ResolveOnArrival(engine::Ref<Character> target, CardPtr card, float seconds);
    engine::Routine EffectOnTarget(engine::Ref<Character> target, CardCopy card);
    // True when the effect is an enemy's blow whose damage waits for the hair's animation to land it.
    bool Resolve(const Quorvane::Deck::Card::CardEffect& effect, Character& actor, Character& target);

    Links _links;
    engine::Ref<Player> _player;
    std::vector<engine::Ref<Enemy>> _enemies;
    engine::Ref<EnemyHair> _enemyHair;
    std::vector<engine::Ref<Character>> _targetedCharacters;
    engine::Ref<Character> _actingCharacter;
};

} // namespace Quorvane::Combat::CharacterSystem
