#include "progression/ProgressionSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "analytics/AnalyticsEvents.h"
#include "combat/characters/Player.h"
#include "core/DumpState.h"
#include "core/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/services/PrefsStore.h"
#include "hand/DisplayDeckManager.h"
#include "progression/SaveManager.h"

namespace Quorvane::Progression {

using Quorvane::Combat::CharacterSystem::Player;
using Quorvane::Deck::Card::CardType;
using Quorvane::Deck::Card::EffectType;
using Quorvane::Deck::Card::Reward;

namespace {

const ProgressionSystem::Cards& NoCards()
{
    static const ProgressionSystem::Cards none;
    return none;
}

const ProgressionSystem::Cards& CardsOf(const engine::Ref<Quorvane::Deck::CardList>& list)
{
    const auto* l = list.Get();
    return l ? *l->GetCards() : NoCards();
}

std::vector<ProgressionSystem::EnemyPtr> RosterOf(const engine::Ref<EnemyList>& list)
{
    auto* l = list.Get();
    return l ? l->Enemies() : std::vector<ProgressionSystem::EnemyPtr>{};
}

// Takes the first enemy with this identity out of `enemies`; empty when none carries it.
ProgressionSystem::EnemyPtr TakeEnemy(std::vector<ProgressionSystem::EnemyPtr>& enemies, std::int32_t identity)
{
    for (auto it = enemies.begin(); it != enemies.end(); ++it) {
        if (*it && (*it)->GetHashCode() == identity) {
            ProgressionSystem::EnemyPtr enemy = *it;
            enemies.erase(it);
            return enemy;
        }
    }
    return nullptr;
}

// The pool in a stored order: every enemy of the pool once, in that order; an identity of an enemy
// the run has drawn since the order was stored is passed over. Nothing when the order does not fit
// the pool (damage, or a roster that has changed since).
std::optional<std::vector<ProgressionSystem::EnemyPtr>> InStoredOrder(std::vector<ProgressionSystem::EnemyPtr> pool,
                                                                      const std::vector<std::int32_t>& order,
                                                                      std::vector<std::int32_t> drawn)
{
    std::vector<ProgressionSystem::EnemyPtr> ordered;
    for (std::int32_t identity : order) {
        if (ProgressionSystem::EnemyPtr enemy = TakeEnemy(pool, identity)) {
            ordered.push_back(std::move(enemy));
            continue;
        }
        auto it = std::find(drawn.begin(), drawn.end(), identity);
        if (it == drawn.end()) return std::nullopt;
        drawn.erase(it);
    }
    if (!pool.empty()) return std::nullopt;
    return ordered;
}

std::vector<ProgressionSystem::EnemyPtr> Everything(const Quorvane::Deck::Deck<ProgressionSystem::EnemyPtr>& pool)
{
    std::vector<ProgressionSystem::EnemyPtr> all(pool.DrawPile().begin(), pool.DrawPile().end());
    all.insert(all.end(), pool.DiscardPile().begin(), pool.DiscardPile().end());
    return all;
}

std::vector<std::int32_t> IdentitiesOf(const std::vector<ProgressionSystem::EnemyPtr>& enemies)
{
    std::vector<std::int32_t> ids;
    for (const auto& e : enemies)
        if (e) ids.push_back(e->GetHashCode());
    return ids;
}

// Drops a stored record of T that is not to be used, with one warning saying why.
template <class T>
void DropRecord(const std::string& what, const std::string& why)
{
    engine::Log::Warning("The " + what + " cannot be read (" + why + "); the run goes on from the calendar");
    SaveManager::Remove<T>();
}

// The record of T that may be stored; one stored that cannot be read is dropped.
template <class T>
bool TakeOptionalRecord(T& record, const std::string& what)
{
    std::string why;
    if (SaveManager::TryLoadFromSave(record, why)) return true;
    if (engine::PrefsStore::HasKey(T::StorageKey)) DropRecord<T>(what, why);
    return false;
}

void ShowDeckInViewer(const ProgressionSystem::Cards& cards)
{
    if (auto* viewer = DisplayDeckManager::Instance.Get()) viewer->SetAvailableDeck(cards);
}

nlohmann::json RunSection()
{
    auto* progression = ProgressionSystem::Instance.Get();
    if (!progression) return nullptr;
    nlohmann::json deck = nlohmann::json::array();
    for (const auto& card : progression->AllPlayerCards()) deck.push_back(card ? card->Name : std::string());
    nlohmann::json enemies = nlohmann::json::array();
    for (const auto& enemy : progression->EnemySequence()) enemies.push_back(enemy ? enemy->GetHashCode() : -1);
    nlohmann::json draftPool = nlohmann::json::array();
    for (const auto& card : progression->CardDraftPool()) draftPool.push_back(card ? card->Name : std::string());
    auto identities = [](const Quorvane::Deck::Deck<ProgressionSystem::EnemyPtr>& pool) {
        nlohmann::json ids = nlohmann::json::array();
        for (const auto& e : pool.DrawPile()) ids.push_back(e ? e->GetHashCode() : -1);
        for (const auto& e : pool.DiscardPile()) ids.push_back(e ? e->GetHashCode() : -1);
        return ids;
    };
    return {{"day", progression->SaveState().Day},
            {"deck", deck},
            {"enemies", enemies},
            {"currentEnemyLevel", progression->CurrentEnemyLevel()},
            {"cardDraftPool", draftPool},
            {"enemyPool", identities(progression->EnemyPool())},
            {"bossPool", identities(progression->BossPool())}};
}

} // namespace

void ProgressionSystem::Awake()
{
    if (!ClaimInstance()) return;
    Core::DumpState::AddSection("run", RunSection);
}

const ProgressionSystem::Cards& ProgressionSystem::StarterDeckCards() const { return CardsOf(_links.StarterDeck); }

const ProgressionSystem::Cards& ProgressionSystem::StarterCardDraftPoolCards() const
{
    return CardsOf(_links.CardDraftPool);
}

const ProgressionSystem::Cards& ProgressionSystem::PoseDraftPool() const { return CardsOf(_links.PoseDraftPool); }

Quorvane::Deck::Deck<ProgressionSystem::CardPtr> ProgressionSystem::RewardDraftDeck() const
{
    return Quorvane::Deck::Deck<CardPtr>(CardsOf(_links.RewardDraftPool));
}

void ProgressionSystem::RememberPoseDraftPool()
{
    if (!_poseDraftPoolAtStart) _poseDraftPoolAtStart = CardsOf(_links.PoseDraftPool);
}

namespace {

// A stored record may hold any 32-bit value (a hand edit, damage that still parses). Values past
// what a run can reach are brought back into range, so that counting on from them stays sane; the
// names of the moved fields are collected for one log line. Counters may reach the top of the range
// (the sums saturate there), so only a negative count is out of range.
constexpr std::int32_t MaxCount = std::numeric_limits<std::int32_t>::max();

void Clamp(std::vector<std::string>& moved, const char* record, const char* field, std::int32_t& value,
           std::int32_t lo, std::int32_t hi)
{
    if (engine::ClampInto(value, lo, hi)) moved.push_back(std::string(record) + "." + field);
}

std::vector<std::string> ClampStoredRanges(Save& run, PersistentSaveInfo& lifetime, Highscores& best)
{
    std::vector<std::string> moved;
    Clamp(moved, "Progression", "Day", run.Day, 0, 1000);
    Clamp(moved, "Progression", "Difficulty", run.Difficulty, 0, 2);
    Clamp(moved, "Progression", "MaxHealth", run.MaxHealth, 1, 1'000'000);
    Clamp(moved, "Progression", "RunHealth", run.RunHealth, -1, run.MaxHealth);
    Clamp(moved, "Progression", "MaxMana", run.MaxMana, 0, 1000);
    Clamp(moved, "Progression", "Boss", run.Boss, -1, MaxCount);
    Clamp(moved, "Progression", "TotalManaUsed", run.TotalManaUsed, 0, MaxCount);
    Clamp(moved, "Progression", "TotalTurnNum", run.TotalTurnNum, 0, MaxCount);
    Clamp(moved, "Progression", "TotalCardsUsed", run.TotalCardsUsed, 0, MaxCount);
    Clamp(moved, "Progression", "CurrentRunDuration", run.CurrentRunDuration, 0, MaxCount);
    Clamp(moved, "PersistentSave", "AbandonedRuns", lifetime.AbandonedRuns, 0, MaxCount);
    Clamp(moved, "PersistentSave", "FailedRuns", lifetime.FailedRuns, 0, MaxCount);
    Clamp(moved, "PersistentSave", "SuccessfulRuns", lifetime.SuccessfulRuns, 0, MaxCount);
    Clamp(moved, "Highscores", "LowestTotalManaUsed", best.LowestTotalManaUsed, -1, MaxCount);
    Clamp(moved, "Highscores", "LowestTotalCardsUsed", best.LowestTotalCardsUsed, -1, MaxCount);
    Clamp(moved, "Highscores", "LowestTotalTurnNum", best.LowestTotalTurnNum, -1, MaxCount);
    Clamp(moved, "Highscores", "HighestOverallScore", best.HighestOverallScore, 0, MaxCount);
    return moved;
}

} // namespace

void ProgressionSystem::Initialize()
{
    RememberPoseDraftPool();
    _saveState = SaveManager::LoadFromSave<Save>();
    _persistentSave = SaveManager::LoadFromSave<PersistentSaveInfo>();
    _highscores = SaveManager::LoadFromSave<Quorvane::Progression::Highscores>();
    const std::vector<std::string> moved = ClampStoredRanges(_saveState, _persistentSave, _highscores);
    if (!moved.empty()) {
        std::string names;
        for (const std::string& m : moved) names += (names.empty() ? "" : ", ") + m;
        engine::Log::Warning("Stored values out of range were brought into range: " + names);
    }
    RebuildRun();
    // A damaged record can name enemies that no longer exist; a run without its enemy cannot be
    // played, so the menu must not offer to continue it.
    if (HasActiveRun() && _enemiesDrawn.empty()) {
        engine::Log::Error("The saved run on day " + std::to_string(_saveState.Day) +
                           " has no enemy left to fight; the run is emptied");
        ClearProgression();
    }
    TakeStoredPools();
    TakeWonFight();
    TakeStoredFight();
}

EnemyPools ProgressionSystem::PoolsNow() const
{
    EnemyPools pools;
    pools.Enemies = IdentitiesOf(Everything(_enemyPool));
    pools.Bosses = IdentitiesOf(Everything(_bossPool));
    return pools;
}

void ProgressionSystem::TakeStoredPools()
{
    EnemyPools stored;
    std::string why;
    if (SaveManager::TryLoadFromSave(stored, why)) {
        std::vector<std::int32_t> drawnEnemies, drawnBoss;
        for (size_t i = 0; i < _enemiesDrawn.size(); ++i)
            if (_enemiesDrawn[i]) (_bossDrawn && i + 1 == _enemiesDrawn.size() ? drawnBoss : drawnEnemies).push_back(_enemiesDrawn[i]->GetHashCode());
        auto enemies = InStoredOrder(Everything(_enemyPool), stored.Enemies, drawnEnemies);
        auto bosses = InStoredOrder(Everything(_bossPool), stored.Bosses, drawnBoss);
        if (enemies && bosses) {
            _enemyPool = Quorvane::Deck::Deck<EnemyPtr>::FromPiles(std::move(*enemies), {});
            _bossPool = Quorvane::Deck::Deck<EnemyPtr>::FromPiles(std::move(*bosses), {});
            return;
        }
        why = "it does not hold the clients still to come";
    }
    // A run stored before the order was kept has none: the order shuffled at this launch is kept
    // from now on.
    if (engine::PrefsStore::HasKey(EnemyPools::StorageKey))
        engine::Log::Warning("The stored order of the clients to come cannot be read (" + why +
                             "); they come in a new order");
    SaveManager::Save(PoolsNow());
}

void ProgressionSystem::TakeStoredFight()
{
    _storedFight.reset();
    if (_wonFight) { // decided already
        if (engine::PrefsStore::HasKey(StoredFight::StorageKey)) SaveManager::Remove<StoredFight>();
        return;
    }
    StoredFight fight;
    if (!TakeOptionalRecord(fight, "stored fight")) return;
    StoredFight::RunNow now;
    now.Run = &_saveState;
    for (const CardPtr& card : AllPlayerCards())
        if (card) now.Deck.push_back(card->GetCustomHashcode());
    if (const EnemyPtr enemy = CurrentEnemy()) {
        now.EnemyIdentity = enemy->GetHashCode();
        const int levels = static_cast<int>(enemy->EnemyLevels.size());
        now.EnemyLevel = levels > 0 ? std::clamp(CurrentEnemyLevel(), 0, levels - 1) : 0;
        if (levels > 0) now.EnemyActions = static_cast<int>(enemy->EnemyLevels[static_cast<size_t>(now.EnemyLevel)].EnemyTurns.size());
    }
    bool ofAnotherRun = false;
    const std::string why = StoredFight::WhyNotResumable(fight, now, ofAnotherRun);
    if (why.empty()) {
        _storedFight = std::move(fight);
        return;
    }
    engine::Log::Warning(std::string(ofAnotherRun ? "The stored fight is dropped: " : "The stored fight cannot be read: ") +
                         why + "; the run goes on from the calendar");
    SaveManager::Remove<StoredFight>();
}

void ProgressionSystem::StoreFight(const StoredFight& fight)
{
    _storedFight = fight;
    SaveManager::Save(fight);
}

void ProgressionSystem::ClearFight()
{
    _storedFight.reset();
    SaveManager::Remove<StoredFight>();
}

void ProgressionSystem::RebuildRun()
{
    // Rebuilt from nothing, so that a second call cannot double the deck.
    _playerDeck.Reset();
    _playerDeck.AddCards(StarterDeckCards());
    _cardDraftPool.SetCards(StarterCardDraftPoolCards());

    for (std::uint64_t key : _saveState.DraftedCards) {
        const Cards& pool = *_cardDraftPool.GetCards();
        auto it = std::find_if(pool.begin(), pool.end(),
                               [key](const CardPtr& c) { return c && c->GetCustomHashcode() == key; });
        if (it == pool.end()) {
            engine::Log::Error("Could not locate a card in the draft pool with the following hash code: " +
                               std::to_string(key));
            continue;
        }
        _playerDeck.AddCard(*it); // the pool keeps it: a card can be drafted again
    }

    // The pose cards are open to drafts once one is owned, and from the start of the very first run
    // (which offers no choice). A pose card is in the deck as often as it was given; a pose card the
    // player owned stays out of the pool even after its removal, except that on the very first run
    // the first one drafted stays on offer until it is drafted again, as it did while played.
    const bool firstRun = !_persistentSave.HasTotalRuns();
    if (HasChosenPoseCard() || (firstRun && HasActiveRun())) {
        const std::vector<std::uint64_t>& given = _saveState.PoseCards;
        for (const CardPtr& pose : CardsOf(_links.PoseDraftPool)) {
            if (!pose) continue;
            const std::uint64_t key = pose->GetCustomHashcode();
            const auto copies = std::count(given.begin(), given.end(), key);
            for (long i = 0; i < copies; ++i) _playerDeck.AddCard(pose);
            const bool onOffer =
                firstRun ? given.empty() || std::find(given.begin() + 1, given.end(), key) == given.end()
                         : copies == 0;
            if (onOffer) _cardDraftPool.AddCard(pose);
        }
        if (HasChosenPoseCard() && _links.UnsummonCard) _playerDeck.AddCard(_links.UnsummonCard);
    }

    for (std::uint64_t key : _saveState.RemovedCards) {
        CardPtr removed;
        _playerDeck.TryRemoveCard(key, removed); // a key that matches nothing is skipped silently
    }

    _enemiesDrawn.clear();
    _bossDrawn = false;
    std::vector<EnemyPtr> enemies = RosterOf(_links.Enemies);
    for (std::int32_t identity : _saveState.DrawnEnemies) {
        if (EnemyPtr enemy = TakeEnemy(enemies, identity))
            _enemiesDrawn.push_back(std::move(enemy));
        else
            engine::Log::Error("Could not locate an enemy in the enemy roster with the following identity: " +
                               std::to_string(identity));
    }
    _enemyPool = Quorvane::Deck::Deck<EnemyPtr>(enemies);

    std::vector<EnemyPtr> bosses = RosterOf(_links.Bosses);
    if (_saveState.Boss != -1 && _enemiesDrawn.size() == static_cast<size_t>(FightsBeforeBoss)) {
        if (EnemyPtr boss = TakeEnemy(bosses, _saveState.Boss)) {
            _enemiesDrawn.push_back(std::move(boss));
            _bossDrawn = true;
        } else {
            engine::Log::Error("Could not locate a boss in the boss roster with the following identity: " +
                               std::to_string(_saveState.Boss));
        }
    }
    _bossPool = Quorvane::Deck::Deck<EnemyPtr>(bosses);
    // The player's RunHealth is left alone: each fight reads it from the run record.
}

void ProgressionSystem::BeginNewRun()
{
    if (auto* settings = Core::SettingsManager::Instance.Get()) settings->IsFinalVictory = false;
    ClearProgression();
    NextEnemy();
    // The very first run offers no pose choice: every pose card may turn up in its drafts from the
    // start, so that the pools a restart rebuilds are those of the run being played.
    if (!_persistentSave.HasTotalRuns()) SelectInitialPoseCard(nullptr);
}

void ProgressionSystem::ClearProgression()
{
    // Nothing of the run is left behind: a removal the player was choosing ends with the run, or the
    // next run's first won fight would wait for it for ever.
    if (auto* viewer = DisplayDeckManager::Instance.Get(); viewer && viewer->IsCardRemoval()) viewer->EndCardRemoval();
    RemovingCard = false;
    _playerDeck.Reset();

    // Decided by where the last enemy came from rather than by counting, so that a record with
    // five ordinary enemies can never slip one of them into the boss pool.
    if (_bossDrawn && !_enemiesDrawn.empty()) {
        EnemyPtr boss = _enemiesDrawn.back();
        _enemiesDrawn.pop_back();
        for (const EnemyPtr& enemy : _enemiesDrawn) _enemyPool.DiscardCard(enemy);
        _bossPool.DiscardCard(std::move(boss));
        _bossPool.Shuffle();
    } else {
        for (const EnemyPtr& enemy : _enemiesDrawn) _enemyPool.DiscardCard(enemy);
    }
    _enemiesDrawn.clear();
    _bossDrawn = false;
    _enemyPool.Shuffle();

    _playerDeck.AddCards(StarterDeckCards());
    _cardDraftPool.SetCards(StarterCardDraftPoolCards());
    // One run's opening pose choice must not shrink the choice of the next run of this launch.
    if (_poseDraftPoolAtStart)
        if (auto* pose = _links.PoseDraftPool.Get()) pose->SetCards(*_poseDraftPoolAtStart);

    _saveState = Save::Default();
    _runClosed = false;
    Player::RunHealth(_saveState.RunHealth);
    // The emptied run, the counter its caller has just raised and the end of any stored fight reach
    // the disk as one version, or a kill between them could leave a run gone and its ending never
    // counted.
    engine::PrefsStore::Together together;
    SaveManager::Save(_saveState);
    SaveManager::Save(_persistentSave);
    SaveManager::Save(PoolsNow());
    ClearFight();
    if (_wonFight || engine::PrefsStore::HasKey(WonFight::StorageKey)) {
        _wonFight.reset();
        SaveManager::Remove<WonFight>();
    }
}

void ProgressionSystem::NextEnemy()
{
    if (_saveState.Day == 5) {
        engine::Log::Info("Player has beat the game! Resetting progress...");
        return;
    }
    const bool bossDay = _enemiesDrawn.size() == static_cast<size_t>(FightsBeforeBoss);
    Quorvane::Deck::Deck<EnemyPtr>& pool = bossDay ? _bossPool : _enemyPool;
    if (!pool.HasNextCard()) {
        engine::Log::Error(std::string("There is no ") + (bossDay ? "boss" : "enemy") +
                           " left to draw; the run stays on day " + std::to_string(_saveState.Day));
        return;
    }
    EnemyPtr enemy = pool.DrawCard();
    if (bossDay)
        _saveState.Boss = enemy->GetHashCode();
    else
        _saveState.DrawnEnemies.push_back(enemy->GetHashCode());
    _enemiesDrawn.push_back(std::move(enemy));
    _bossDrawn = bossDay;
    engine::AddSaturating(_saveState.Day, 1);
    _saveState.RunHealth = Player::RunHealth();
    // The won fight's draft ends with the day it leads to.
    engine::PrefsStore::Together together;
    StoreRun();
    if (_wonFight) {
        _wonFight.reset();
        SaveManager::Remove<WonFight>();
    }
}

void ProgressionSystem::SelectInitialPoseCard(const CardPtr& card)
{
    RememberPoseDraftPool();
    auto* posePool = _links.PoseDraftPool.Get();
    if (card) {
        if (posePool) {
            // From the last card towards the first, out of the pool itself.
            auto cards = posePool->GetCards();
            const std::uint64_t key = card->GetCustomHashcode();
            for (auto it = cards->rbegin(); it != cards->rend(); ++it) {
                if (*it && (*it)->GetCustomHashcode() == key) {
                    cards->erase(std::next(it).base());
                    break;
                }
            }
        }
        AddCardToDeck(card); // brings the unsummon card with it
    }
    _cardDraftPool.SetCards(StarterCardDraftPoolCards());
    _cardDraftPool.AddCards(CardsOf(_links.PoseDraftPool));
    ShowDeckInViewer(*_playerDeck.GetCards());
}

void ProgressionSystem::AddCardToDeck(const CardPtr& card)
{
    if (!card) {
        engine::Log::Error("ProgressionSystem: no card was given to add to the deck");
        return;
    }
    _playerDeck.AddCard(card);
    if (card->Type == CardType::Pose) {
        // A rebuilt run always receives the unsummon card, so it is not recorded.
        if (!card->EffectList.empty() && card->EffectList.front().Type == EffectType::Summon_None) return;
        const std::uint64_t key = card->GetCustomHashcode();
        // The unsummon card comes with the first pose card, however it is given: a rebuilt run
        // always holds it once a pose card is owned.
        if (_saveState.PoseCards.empty() && _links.UnsummonCard) _playerDeck.AddCard(_links.UnsummonCard);
        _saveState.PoseCards.push_back(key);
        AnalyticsEvents::SummonCardDrafted(card->AssetName, HasChosenPoseCard());
        if (_saveState.PoseCards.size() > 1) {
            CardPtr removed;
            _cardDraftPool.TryRemoveCard(key, removed);
        }
    } else {
        AnalyticsEvents::CardDrafted(card->Name);
        _saveState.DraftedCards.push_back(card->GetCustomHashcode());
    }
    StoreDraftChoice();
}

void ProgressionSystem::ApplySpecialReward(const CardPtr& card)
{
    if (!card) {
        engine::Log::Error("ProgressionSystem: no reward card was given");
        return;
    }
    AnalyticsEvents::SpecialRewardChosen(card->Name);
    switch (card->SpecialReward) {
    case Reward::Health:
        // -1 stands for full health; the five extra points go on top of the full bar.
        if (_saveState.RunHealth == -1) _saveState.RunHealth = _saveState.MaxHealth;
        _saveState.RunHealth += 5;
        _saveState.MaxHealth += 5;
        Player::RunHealth(_saveState.RunHealth);
        StoreDraftChoice();
        break;
    case Reward::Mana:
        engine::AddSaturating(_saveState.MaxMana, 1);
        StoreDraftChoice();
        break;
    case Reward::RemoveCard:
        RemovingCard = true;
        // The reward is taken: a restart comes back to the removal, not to the offers.
        if (_wonFight && !_wonFight->Picked && !_wonFight->Removing) {
            _wonFight->Removing = true;
            SaveManager::Save(*_wonFight);
        }
        if (auto* viewer = DisplayDeckManager::Instance.Get()) viewer->StartCardRemoval();
        break;
    default:
        throw std::out_of_range("SpecialReward: " + std::to_string(static_cast<int>(card->SpecialReward)));
    }
}

void ProgressionSystem::RemoveCardFromDeck(const CardPtr& card)
{
    if (!card) {
        engine::Log::Error("ProgressionSystem: no card was given to remove from the deck");
        return;
    }
    const std::uint64_t key = card->GetCustomHashcode();
    _playerDeck.RemoveCard(key);
    const Cards& starter = StarterDeckCards();
    const bool fromStarterDeck = std::any_of(starter.begin(), starter.end(),
                                             [&card](const CardPtr& c) { return c && c->Equals(card.get()); });
    // Pose cards and the unsummon card are rebuilt from their own records, so their removal is
    // recorded as a starter card's is; a drafted card simply loses its draft.
    if (fromStarterDeck || card->Type == CardType::Pose) {
        _saveState.RemovedCards.push_back(key);
    } else {
        auto it = std::find(_saveState.DraftedCards.begin(), _saveState.DraftedCards.end(), key);
        if (it != _saveState.DraftedCards.end()) _saveState.DraftedCards.erase(it);
    }
    StoreDraftChoice();
    if (auto* viewer = DisplayDeckManager::Instance.Get()) {
        viewer->EndCardRemoval();
        viewer->SetAvailableDeck(PlayerDeck().GetAvailableCards());
    } else {
        RemovingCard = false;
    }
}

void ProgressionSystem::Difficulty(int value)
{
    _saveState.Difficulty = value;
    AnalyticsEvents::DifficultyChosen(AnalyticsEvents::DifficultyName(value));
    StoreRun();
}

void ProgressionSystem::IncreaseTotalManaUsed(int manaUsed)
{
    engine::AddSaturating(_saveState.TotalManaUsed, manaUsed);
    StoreRun();
}

void ProgressionSystem::IncreaseTotalTurnNum()
{
    engine::AddSaturating(_saveState.TotalTurnNum, 1);
    StoreRun();
}

void ProgressionSystem::IncreaseTotalCardsUsed()
{
    engine::AddSaturating(_saveState.TotalCardsUsed, 1);
    StoreRun();
}

void ProgressionSystem::UpdateHighscores()
{
    // Counted already when the boss fell.
    if (_runClosed) return;
    engine::PrefsStore::Together together;
    CountWin(0.f);
}

void ProgressionSystem::CountWin(float fightSeconds)
{
    engine::AddSaturating(_persistentSave.SuccessfulRuns, 1);
    auto keepLowest = [](std::int32_t& best, std::int32_t run) {
        if (best == -1 || run < best) best = run;
    };
    keepLowest(_highscores.LowestTotalManaUsed, _saveState.TotalManaUsed);
    keepLowest(_highscores.LowestTotalCardsUsed, _saveState.TotalCardsUsed);
    keepLowest(_highscores.LowestTotalTurnNum, _saveState.TotalTurnNum);
    const std::int32_t score =
        engine::SaturatingAdd(_saveState.TotalManaUsed, _saveState.TotalCardsUsed, _saveState.TotalTurnNum);
    _highscores.IsValid = score > 0;
    if (_highscores.HighestOverallScore == 0 || score < _highscores.HighestOverallScore)
        _highscores.HighestOverallScore = score;
    SaveManager::Save(_persistentSave);
    SaveManager::Save(_highscores);
    ReportRunEnded("Won", fightSeconds);
}

void ProgressionSystem::CountRunEnding(RunEnding ending)
{
    // A lost or won run is counted when its fight is decided; what follows on its panels only
    // empties it.
    if (_runClosed) return;
    engine::AddSaturating(ending == RunEnding::Lost ? _persistentSave.FailedRuns : _persistentSave.AbandonedRuns, 1);
    ReportRunEnded(ending == RunEnding::Lost ? "Lost" : "Abandoned");
}

void ProgressionSystem::ReportRunEnded(const char* result, float fightSeconds) const
{
    AnalyticsEvents::RunOutcome run;
    run.Result = result;
    run.Difficulty = _saveState.Difficulty;
    run.Day = _saveState.Day;
    run.ManaUsed = _saveState.TotalManaUsed;
    run.CardsUsed = _saveState.TotalCardsUsed;
    run.Turns = _saveState.TotalTurnNum;
    run.Duration = engine::SaturatingAdd(_saveState.CurrentRunDuration, static_cast<std::int32_t>(fightSeconds));
    for (const CardPtr& card : AllPlayerCards())
        if (card) run.Deck.push_back(card->Name);
    AnalyticsEvents::RunEnded(run);
}

// ---- a decided fight ----------------------------------------------------------------------------

void ProgressionSystem::StoreRun()
{
    if (!_runClosed) SaveManager::Save(_saveState);
}

void ProgressionSystem::StoreClosedRun()
{
    engine::PrefsStore::Together together;
    SaveManager::Save(Save::Default());
    SaveManager::Save(_persistentSave);
    SaveManager::Save(_highscores);
    ClearFight();
}

void ProgressionSystem::CommitWin(int runHealth, float fightSeconds)
{
    if (!HasActiveRun() || _runClosed || IsBossBattle()) return;
    const EnemyPtr enemy = CurrentEnemy();
    // A resumed draft is decided again as its scene plays the win once more: it keeps its offers.
    if (!_wonFight || _wonFight->Day != _saveState.Day) {
        _wonFight = WonFight();
        _wonFight->Day = _saveState.Day;
        _wonFight->Enemy = enemy ? enemy->GetHashCode() : -1;
        _wonFight->RunHealth = runHealth;
        _wonFight->FightSeconds = fightSeconds;
    }
    engine::PrefsStore::Together together;
    SaveManager::Save(*_wonFight);
    ClearFight();
}

void ProgressionSystem::CommitLoss(float fightSeconds)
{
    if (!HasActiveRun() || _runClosed) return;
    engine::AddSaturating(_persistentSave.FailedRuns, 1);
    ReportRunEnded("Lost", fightSeconds);
    _runClosed = true;
    StoreClosedRun();
}

void ProgressionSystem::CommitFinalVictory(float fightSeconds)
{
    if (!HasActiveRun() || _runClosed) return;
    engine::PrefsStore::Together together;
    CountWin(fightSeconds);
    _runClosed = true;
    StoreClosedRun();
}

void ProgressionSystem::StoreDraftOffers(const std::vector<std::uint64_t>& keys)
{
    if (!_wonFight || _wonFight->Picked || _wonFight->Offers == keys) return;
    _wonFight->Offers = keys;
    SaveManager::Save(*_wonFight);
}

void ProgressionSystem::StoreDraftChoice()
{
    engine::PrefsStore::Together together;
    StoreRun();
    if (_wonFight && !_wonFight->Picked) {
        _wonFight->Picked = true;
        _wonFight->RunHealth = Player::RunHealth();
        SaveManager::Save(*_wonFight);
    }
}

void ProgressionSystem::TakeWonFight()
{
    _wonFight.reset();
    WonFight won;
    if (!TakeOptionalRecord(won, "won fight")) return;
    std::string why;
    const EnemyPtr enemy = CurrentEnemy();
    const bool rewards = won.Day == 4;
    const Cards& source = rewards ? CardsOf(_links.RewardDraftPool) : CardDraftPool();
    auto offered = [&source](std::uint64_t key) {
        return std::any_of(source.begin(), source.end(), [key](const CardPtr& c) { return c && c->GetCustomHashcode() == key; });
    };
    if (!HasActiveRun() || won.Day != _saveState.Day || IsBossBattle() || !enemy || won.Enemy != enemy->GetHashCode())
        why = "it is not of this run's day";
    else if (won.RunHealth < 1 || won.RunHealth > _saveState.MaxHealth || !(won.FightSeconds >= 0.f) ||
             won.FightSeconds > 1e7f)
        why = "a value out of range";
    else if (won.Offers.size() > 3 || !std::all_of(won.Offers.begin(), won.Offers.end(), offered))
        why = "an offer the draft does not hold";
    if (!why.empty()) {
        DropRecord<WonFight>("won fight", why);
        return;
    }
    _wonFight = std::move(won);
    if (!_wonFight->Picked) return;
    // The choice is in the run already: what is left of the fight's end is the next day.
    engine::AddSaturating(_saveState.CurrentRunDuration, static_cast<std::int32_t>(_wonFight->FightSeconds));
    Player::RunHealth(_wonFight->RunHealth);
    NextEnemy();
}

} // namespace Quorvane::Progression
