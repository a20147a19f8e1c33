// The game's content as data: every card definition (assets/cards.json), every enemy with its levels
// and actions (assets/enemies.json) and what a run is made of (assets/run.json: starter deck, draft
// pools, unsummon card, rosters). Load checks everything a run relies on and refuses a broken
// catalogue with one line naming the file, the entry and the field, so bad data stops start-up
// instead of a fight. Definitions are shared and live as long as anything holds them.
//
// The files, with enum values by name ("Attack", "Summon_Defense", ...):
//   cards.json   {"cards": [card...]}
//     card: {"Id": "snip", "Name": "Snip", "Type": "Attack", "Cost": 1,
//            "EffectList": [{"Type": "Attack", "Amount": 5}], "Image": "svg/cards/snip.svg"}
//       plus "SpecialReward": "Health" | "Mana" | "RemoveCard" on a reward card (Type SpecialReward,
//       no effects). Summon effects take no Amount; every other effect an Amount of at least 1.
//       Names must be unique: a saved run names cards by the key of their name.
//   enemies.json {"enemy_actions": [card...], "enemies": [enemy...]}
//     an action is a card without Cost; actions are named by Id from the levels.
//     enemy: {"Id": "curls", "EnemyID": 1, "Hair": "CurlsHair", "EnemySprite": "svg/...",
//             "EnemyBeforeSprite", "EnemyAfterSprite", "EnemyThumbnail", "EnemyBeatenThumbnail": "svg/...",
//             "EnemyLevels": [{"StartingHealth": 18, "EnemyTurns": ["tug_4", "fuss_3"]}, ...]}
//       with levels 0 to 6 at least (a run reaches day + difficulty - 1 = 6).
//   run.json     {"StarterDeck": [card ids, repeats allowed], "CardDraftPool": [...],
//                 "PoseDraftPool": [...], "RewardDraftPool": [...], "UnsummonCard": "id",
//                 "Enemies": [enemy ids], "Bosses": [enemy ids]}
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "cards/CardScriptable.h"
#include "combat/characters/EnemyScriptable.h"

namespace Quorvane {

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Catalogue {
public:
    using CardPtr = Quorvane::Deck::Card::CardPtr;
    using EnemyPtr = Quorvane::Combat::CharacterSystem::EnemyPtr;

    // Reads cards.json, enemies.json and run.json from assetDir; throws CatalogueError.
    static std::shared_ptr<const Catalogue> Load(const std::string& assetDir);
    // The same with some of the files' texts given instead of read (tools that try many texts).
    struct Texts {
        std::optional<std::string> cards, enemies, run;
    };
    static std::shared_ptr<const Catalogue> Load(const std::string& assetDir, const Texts& texts);

    // Player cards in file order, and lookups by catalogue id (Find: nullptr when unknown; Get:
    // std::invalid_argument). A saved run names cards by key: FindCardByKey.
    const std::vector<CardPtr>& Cards() const { return _cards; }
    CardPtr FindCard(const std::string& id) const;
    CardPtr GetCard(const std::string& id) const;
    CardPtr FindCardByKey(std::uint64_t key) const;
    // The enemies' actions (card definitions that only enemies play), in file order.
    const std::vector<CardPtr>& EnemyActions() const { return _enemyActions; }

    const std::vector<EnemyPtr>& Enemies() const { return _enemies; }
    EnemyPtr FindEnemy(const std::string& id) const;
    EnemyPtr GetEnemy(const std::string& id) const;

    // What a run is made of.
    const std::vector<CardPtr>& StarterDeck() const { return _starterDeck; } // with repeats
    const std::vector<CardPtr>& CardDraftPool() const { return _cardDraftPool; }
    const std::vector<CardPtr>& PoseDraftPool() const { return _poseDraftPool; }
    const std::vector<CardPtr>& RewardDraftPool() const { return _rewardDraftPool; }
    const CardPtr& UnsummonCard() const { return _unsummonCard; }
    const std::vector<EnemyPtr>& EnemyRoster() const { return _enemyRoster; }
    const std::vector<EnemyPtr>& BossRoster() const { return _bossRoster; }

private:
    friend class CatalogueLoader;
    std::vector<CardPtr> _cards;
    std::unordered_map<std::string, CardPtr> _cardsById;
    std::vector<CardPtr> _enemyActions;
    std::vector<EnemyPtr> _enemies;
    std::unordered_map<std::string, EnemyPtr> _enemiesById;
    std::vector<CardPtr> _starterDeck;
    std::vector<CardPtr> _cardDraftPool;
    std::vector<CardPtr> _poseDraftPool;
    std::vector<CardPtr> _rewardDraftPool;
    CardPtr _unsummonCard;
    std::vector<EnemyPtr> _enemyRoster;
    std::vector<EnemyPtr> _bossRoster;
};

} // namespace Quorvane
