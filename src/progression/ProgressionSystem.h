// The run: the player's deck, the pools that drafts and enemies are drawn from, the enemies of the
// run so far (four ordinary ones, then a boss) and the three records that describe it all. A saved
// run is rebuilt from its record at start-up; every change of the run record is stored at once.
//
// Two things go beyond the plain rules, so that one launch can play many runs and a damaged record
// can never leave the menu offering a run that cannot be played:
// - emptying a run puts the pose cards taken out by the opening pose choice back into their pool;
// - a stored enemy identity that no roster enemy carries is skipped (with an error line) while the
//   run is rebuilt, and a rebuilt run left without a current enemy is emptied, counters untouched.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "cards/CardList.h"
#include "cards/CardScriptable.h"
#include "cards/Deck.h"
#include "cards/EnemyList.h"
#include "combat/characters/EnemyScriptable.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Saturating.h"
#include "progression/Highscores.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/EnemyPools.h"
#include "progression/Save.h"
#include "progression/StoredFight.h"
#include "progression/WonFight.h"


namespace Quorvane::Progression {

class ProgressionSystem : public engine::Component, public engine::SingleInstance<ProgressionSystem> {
public:
    struct Links {
        engine::Ref<Quorvane::Deck::CardList> StarterDeck;
        engine::Ref<Quorvane::Deck::CardList> CardDraftPool;
        engine::Ref<Quorvane::Deck::CardList> PoseDraftPool;
        engine::Ref<Quorvane::Deck::CardList> RewardDraftPool;
        engine::Ref<Quorvane::EnemyList> Enemies;
        engine::Ref<Quorvane::EnemyList> Bosses;
        Quorvane::Deck::Card::CardPtr UnsummonCard;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("StarterDeck", _links.StarterDeck)
            .Require("CardDraftPool", _links.CardDraftPool)
            .Require("PoseDraftPool", _links.PoseDraftPool)
            .Require("RewardDraftPool", _links.RewardDraftPool)
            .Require("Enemies", _links.Enemies)
            .Require("Bosses", _links.Bosses);
    }

    using CardPtr = Quorvane::Deck::Card::CardPtr;
    using EnemyPtr = Quorvane::Combat::CharacterSystem::EnemyPtr;
    using Cards = Quorvane::Deck::CardList::Cards;

    static constexpr int FightsBeforeBoss = 4;

    void Awake() override;

    // Loads the three records and rebuilds the saved run. Called once, by the game manager's start.
    void Initialize();
    // A fresh run on day 1 with its first enemy drawn and stored.
    void BeginNewRun();
    // Empties the run, returns its enemies to the pools and stores the run record and the lifetime
    // counters (callers raise a counter just before).
    void ClearProgression();
    // Draws the enemy of the next day (the fifth is the boss) and stores the run.
    void NextEnemy();
    // The opening pose choice; `card` may be empty (the very first run offers no choice). Either way
    // the pose cards the player does not own join the card draft pool.
    void SelectInitialPoseCard(const CardPtr& card);
    void AddCardToDeck(const CardPtr& card);
    // std::out_of_range for a reward outside Health, Mana and RemoveCard; nothing changes then.
    void ApplySpecialReward(const CardPtr& card);
    // std::invalid_argument (the card list's) when the deck has no card with this card's key.
    void RemoveCardFromDeck(const CardPtr& card);

    bool IsBossBattle() const { return _saveState.Day == 5; }
    bool IsSpecialRewardDraft() const { return _saveState.Day == 4; }

    void IncreaseTotalManaUsed(int manaUsed);
    void IncreaseTotalTurnNum();
    void IncreaseTotalCardsUsed();
    // Once, when the boss has been beaten: counts the won run, keeps the best scores and reports the
    // run to the history.
    void UpdateHighscores();
    enum class RunEnding { Lost, Abandoned };
    // Counts a run that ends without a win in the lifetime counters and reports it to the history,
    // before the caller empties the run.
    void CountRunEnding(RunEnding ending);

    Save& SaveState() { return _saveState; }
    const Save& SaveState() const { return _saveState; }
    PersistentSaveInfo& PersistentSave() { return _persistentSave; }
    Quorvane::Progression::Highscores& Highscores() { return _highscores; }
    bool HasActiveRun() const { return _saveState.Day > 0; }
    bool HasChosenPoseCard() const { return !_saveState.PoseCards.empty(); }
    // The last enemy drawn; empty while none is.
    EnemyPtr CurrentEnemy() const { return _enemiesDrawn.empty() ? nullptr : _enemiesDrawn.back(); }
    std::vector<EnemyPtr> EnemySequence() const { return {_enemiesDrawn.begin(), _enemiesDrawn.end()}; }
    // The level definition the coming fight uses: Day + Difficulty - 1.
    int CurrentEnemyLevel() const { return engine::SaturatingAdd(_saveState.Day, _saveState.Difficulty, -1); }
    int Difficulty() const { return _saveState.Difficulty; }
    // Sets and stores the run's difficulty and reports it ("easy", "medium", "hard").
    void Difficulty(int value);

    // New shuffled decks of the player's cards, the card draft pool and the reward pool.
    Quorvane::Deck::Deck<CardPtr> PlayerDeck() const { return _playerDeck.MakeDeck(); }
    Quorvane::Deck::Deck<CardPtr> CardDraftDeck() const { return _cardDraftPool.MakeDeck(); }
    Quorvane::Deck::Deck<CardPtr> RewardDraftDeck() const;
    const Cards& AllPlayerCards() const { return *_playerDeck.GetCards(); }

    // ---- the fight under way ----
    // The fight stored at its latest turn's start, while it belongs to this run. Read at start-up: a
    // stored fight of another run, day or client, or one that cannot be read, is dropped then with
    // one log line, and the run goes on from the calendar.
    const std::optional<StoredFight>& ResumableFight() const { return _storedFight; }
    // At a turn's start: stores the fight (it replaces the one before).
    void StoreFight(const StoredFight& fight);
    // The fight is decided, or the run ends: nothing is left to resume.
    void ClearFight();

    // ---- a decided fight ----
    // What a fight's end does to the stored run is stored the moment a side falls, while the panels
    // that follow keep the order they are shown in; a kill on them cannot replay the fight or let a
    // lost run go on. `fightSeconds`: the fight's game-clock seconds until then.
    // An ordinary fight won: its draft is owed (a won fight with the health it leaves).
    void CommitWin(int runHealth, float fightSeconds);
    // The run is lost, or won with the boss: it is counted (lifetime counters, best scores, history)
    // and stored emptied at once; the record in memory stays for the panels until they empty it.
    void CommitLoss(float fightSeconds);
    void CommitFinalVictory(float fightSeconds);
    // True from a commit of a lost or won run until the run is emptied.
    bool RunIsClosed() const { return _runClosed; }
    // The won fight whose draft is not over, while it belongs to this run. Read at start-up like the
    // stored fight; one whose choice was already made is carried on to the next day there.
    const std::optional<WonFight>& PendingDraft() const { return _wonFight; }
    // The offers the draft shows, kept so that a restart offers them again.
    void StoreDraftOffers(const std::vector<std::uint64_t>& keys);
    // Stores the run record (nothing once the run is closed: the stored run is already emptied).
    void StoreRun();

    // True while the remove-card reward waits for the player's choice in the deck viewer.
    bool RemovingCard = false;

    // For tests and tools: the current card draft pool, the pose pool and the enemy pools.
    const Cards& CardDraftPool() const { return *_cardDraftPool.GetCards(); }
    const Cards& PoseDraftPool() const;
    const Quorvane::Deck::Deck<EnemyPtr>& EnemyPool() const { return _enemyPool; }
    const Quorvane::Deck::Deck<EnemyPtr>& BossPool() const { return _bossPool; }

private:
    Links _links;
    // Editor-set content (the catalogue wiring fills these); an unset one counts as empty.

    // The run itself; these lists belong to the run progression alone.
    Quorvane::Deck::CardList _cardDraftPool;
    Quorvane::Deck::CardList _playerDeck;
    Quorvane::Deck::Deck<EnemyPtr> _enemyPool;
    Quorvane::Deck::Deck<EnemyPtr> _bossPool;
    std::deque<EnemyPtr> _enemiesDrawn;
    bool _bossDrawn = false; // the last of _enemiesDrawn came from the boss pool

    // The pose pool as the editor set it, so that emptying a run can put it back.
    std::optional<Cards> _poseDraftPoolAtStart;

    Save _saveState;
    std::optional<StoredFight> _storedFight;
    std::optional<WonFight> _wonFight;
    bool _runClosed = false;
    PersistentSaveInfo _persistentSave;
    Quorvane::Progression::Highscores _highscores;

    const Cards& StarterDeckCards() const;
    const Cards& StarterCardDraftPoolCards() const;
    void RememberPoseDraftPool();
    void ReportRunEnded(const char* result, float fightSeconds = 0.f) const;
    void CountWin(float fightSeconds);
    // A draft choice reached the run record: it is stored with the won fight marked as chosen.
    void StoreDraftChoice();
    void TakeWonFight();
    // The emptied run, the counters and the best scores as one version; the record in memory stays.
    void StoreClosedRun();
    void RebuildRun();
    void TakeStoredFight();
    // The pools' order as stored, or (none stored, or one that does not fit) as shuffled now,
    // stored at once.
    void TakeStoredPools();
    EnemyPools PoolsNow() const;
};

} // namespace Quorvane::Progression
