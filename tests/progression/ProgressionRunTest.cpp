// The run progression with the game's own catalogue, wired as the App template wires it, storing
// into a real preference store. A "restart" closes the store, reopens it from the disk and builds a
// fresh application object, as a new launch would.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "../engine/TempDir.h"
#include "analytics/AnalyticsEvents.h"
#include "cards/Catalogue.h"
#include "combat/characters/Player.h"
#include "engine/services/PrefsStore.h"
#include "hand/DisplayDeckManager.h"
#include "progression/ProgressionSystem.h"
#include "progression/SaveManager.h"
#include "scenes/CatalogueWiring.h"

using Quorvane::AnalyticsClient;
using Quorvane::AnalyticsReport;
using Quorvane::Catalogue;
using Quorvane::DisplayDeckManager;
using Quorvane::Combat::CharacterSystem::Player;
using Quorvane::Deck::Card::CardPtr;
using Quorvane::Deck::Card::Reward;
using Quorvane::Progression::Highscores;
using Quorvane::Progression::PersistentSaveInfo;
using Quorvane::Progression::ProgressionSystem;
using Quorvane::Progression::Save;
using Quorvane::Progression::SaveManager;
using EnemyPtr = ProgressionSystem::EnemyPtr;

namespace {

// The catalogue is loaded on the first call and then kept in a function-local static, so callers
// share one set of card and enemy objects. It outlives Engine::Shutdown(), which is why a CardPtr
// taken before Restart() can still be looked up in the deck rebuilt after it.
const std::shared_ptr<const Catalogue>& TheCatalogue()
{
    static const auto catalogue = Catalogue::Load(QUORVANE_ASSETS);
    return catalogue;
}

std::vector<std::string> Names(const std::vector<CardPtr>& cards)
{
    std::vector<std::string> names;
    for (const auto& c : cards) names.push_back(c->Name);
    return names;
}

// Keeps the order of the sequence, so comparing two results checks who was fought on which day and
// not just who took part.
std::vector<std::int32_t> Identities(const std::vector<EnemyPtr>& enemies)
{
    std::vector<std::int32_t> ids;
    for (const auto& e : enemies) ids.push_back(e->GetHashCode());
    return ids;
}

// Takes a pile or a roster, anything iterable that holds enemy pointers. Sorting makes two results
// comparable whatever order a pile is in, and binary_search on the result depends on it.
template <class Pile>
std::vector<std::int32_t> SortedIdentities(const Pile& pile)
{
    std::vector<std::int32_t> ids;
    for (const auto& e : pile) ids.push_back(e->GetHashCode());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Counts by custom hash code and not by pointer, because that is the key the saved run stores for
// a card. Two copies of a card therefore count as 2.
long CountOf(const std::vector<CardPtr>& cards, const CardPtr& card)
{
    return std::count_if(cards.begin(), cards.end(),
                         [&](const CardPtr& c) { return c->GetCustomHashcode() == card->GetCustomHashcode(); });
}

// The vector is taken by value, so the sort works on a private copy. Duplicates stay, which makes
// equality of two sorted lists a comparison of multisets.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Fixture that gives a test its own store directory and lets it go through several launches.
// Progression objects belong to the engine, so the references and _viewer from one launch must not
// be used after the next Restart().
class ProgressionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::PrefsStore::Open(_dir.Path());
        // The run health is static and would carry over from one test to the next. The value -1 is
        // what a new run starts with and stands for full health.
        Player::RunHealth(-1);
    }
    // The engine is torn down while the store is still open, the same order Restart() uses, and
    // the static health is reset for the next test.
    void TearDown() override
    {
        EngineTest::TearDown();
        engine::PrefsStore::Close();
        Player::RunHealth(-1);
    }

    // The application object of a fresh launch: deck viewer and run progression, initialised as the
    // game manager's start does.
    ProgressionSystem& Launch()
    {
        auto* app = engine::GameObject::Create("App");
        // Overwritten at each launch, so the tests always look at the viewer that sits beside the
        // current progression.
        _viewer = app->AddComponent<DisplayDeckManager>();
        auto* progression = app->AddComponent<ProgressionSystem>();
        // Wiring has to come before Initialize(), because the stored run holds only hash codes and
        // they are turned back into cards and enemies with the help of the catalogue.
        Quorvane::Scenes::CatalogueWiring::WireProgression(*app, *progression, TheCatalogue());
        progression->Initialize();
        return *progression;
    }

    // Returns a new object, so a caller has to assign the result to its own pointer: the
    // progression it held before is gone after the shutdown.
    ProgressionSystem& Restart()
    {
        // The old application goes first. A progression still alive would make the one created by
        // Launch() a second instance, and a second instance removes itself.
        engine::Engine::Shutdown();
        engine::PrefsStore::Flush();
        engine::PrefsStore::Close();
        engine::PrefsStore::Open(_dir.Path()); // read back from the disk
        Player::RunHealth(-1);                 // a new process
        return Launch();
    }

    // Reads the text in the store and bypasses the progression object. Comparing the result with
    // SaveState() shows that a change was written at once and does not just sit in memory.
    static Save StoredRun()
    {
        return Save::Default().FromJSON_QV(engine::PrefsStore::GetString(Save::Default().SaveLoc()));
    }
    static void StoreRun(const Save& run) { SaveManager::Save(run); }

    static const Catalogue& Cat() { return *TheCatalogue(); }
    // The failure is reported with ADD_FAILURE because the ASSERT macros of GoogleTest can be used
    // only in functions returning void.
    static CardPtr RewardCard(Reward reward)
    {
        for (const auto& c : Cat().RewardDraftPool())
            if (c->SpecialReward == reward) return c;
        ADD_FAILURE() << "the catalogue has no reward card " << static_cast<int>(reward);
        return nullptr;
    }
    // The id is checked against both rosters, so a catalogue that came to use this number would
    // fail here instead of quietly turning the unknown enemy into a known one.
    static std::int32_t UnknownEnemyId()
    {
        std::int32_t id = 777777;
        for (const auto& list : {Cat().EnemyRoster(), Cat().BossRoster()})
            for (const auto& e : list) EXPECT_NE(e->GetHashCode(), id);
        return id;
    }
    // Searches from the newest report backwards, so after several drafts it finds the last one.
    // The pointer leads into the client's own list and is meant to be read right away.
    static const AnalyticsReport* LastReport(const std::string& name)
    {
        const auto& reports = AnalyticsClient::Reports();
        for (auto it = reports.rbegin(); it != reports.rend(); ++it)
            if (it->Name == name) return &*it;
        return nullptr;
    }

    // GoogleTest builds a new fixture object for each test, so each starts with its own directory,
    // while Restart() within a test reopens the same one.
    TempDir _dir;
    DisplayDeckManager* _viewer = nullptr;
};

} // namespace

TEST_F(ProgressionTest, BeginNewRunStartsDayOneWithTheStarterDeckAndStoresIt)
{
    auto& p = Launch();
    EXPECT_FALSE(p.HasActiveRun());
    // BeginNewRun() has to clear this value in both places, the static health and the record;
    // otherwise the new run would start its first fight at 7.
    Player::RunHealth(7); // left over from a lost fight
    p.BeginNewRun();

    EXPECT_EQ(p.SaveState().Day, 1);
    // An ASSERT, since the next line reads element 0.
    ASSERT_EQ(p.SaveState().DrawnEnemies.size(), 1u);
    EXPECT_EQ(p.SaveState().DrawnEnemies[0], p.CurrentEnemy()->GetHashCode());
    EXPECT_EQ(p.SaveState().Boss, -1);
    EXPECT_EQ(p.SaveState().RunHealth, -1);
    EXPECT_EQ(Player::RunHealth(), -1);
    EXPECT_EQ(p.CurrentEnemyLevel(), 0);
    EXPECT_EQ(Names(p.AllPlayerCards()), Names(Cat().StarterDeck()));
    // The expected pool is built in the order the progression must produce: draft cards first,
    // then the pose cards. Names() keeps order, so the comparison is strict.
    std::vector<std::string> pool = Names(Cat().CardDraftPool());
    for (const auto& pose : Cat().PoseDraftPool()) pool.push_back(pose->Name);
    EXPECT_EQ(Names(p.CardDraftPool()), pool) << "the very first run offers the pose cards to its drafts";
    EXPECT_EQ(p.PlayerDeck().GetAvailableCards().size(), Cat().StarterDeck().size());
    EXPECT_EQ(StoredRun(), p.SaveState());
}

TEST_F(ProgressionTest, RunsSavedOnDayFourAndDayFiveAreRebuiltInOrder)
{
    auto* p = &Launch();
    p->BeginNewRun();
    Player::RunHealth(14); // the first fight was won at 14
    p->NextEnemy();
    EXPECT_EQ(p->SaveState().RunHealth, 14) << "the health left is carried into the record";
    // The run is on day 2 after the first call, so two more bring it to day 4.
    for (int i = 0; i < 2; ++i) p->NextEnemy();
    ASSERT_EQ(p->SaveState().Day, 4);
    const std::vector<std::int32_t> fourDays = Identities(p->EnemySequence());
    ASSERT_EQ(fourDays.size(), 4u);
    EXPECT_EQ(p->SaveState().DrawnEnemies, fourDays);

    p = &Restart();
    EXPECT_EQ(p->SaveState().Day, 4);
    EXPECT_EQ(Identities(p->EnemySequence()), fourDays);
    EXPECT_EQ(p->CurrentEnemy()->GetHashCode(), fourDays.back());
    EXPECT_EQ(p->SaveState().Boss, -1);
    EXPECT_FALSE(p->IsBossBattle());
    EXPECT_TRUE(p->IsSpecialRewardDraft());
    // The enemies of the run are not in the pool any more; both bosses still are.
    std::vector<std::int32_t> rest = SortedIdentities(p->EnemyPool().DrawPile());
    EXPECT_EQ(rest.size(), Cat().EnemyRoster().size() - 4);
    // The membership test relies on rest being sorted, which SortedIdentities() guarantees.
    for (std::int32_t id : fourDays) EXPECT_FALSE(std::binary_search(rest.begin(), rest.end(), id)) << id;
    EXPECT_EQ(p->BossPool().DrawPile().size(), Cat().BossRoster().size());

    p->NextEnemy(); // the fifth draw is the boss
    EXPECT_EQ(p->SaveState().Day, 5);
    EXPECT_TRUE(p->IsBossBattle());
    // The boss is recorded in its own field and does not join DrawnEnemies, so that list stays at
    // four while the enemy sequence grows to five.
    EXPECT_EQ(p->SaveState().DrawnEnemies.size(), 4u);
    const std::int32_t boss = p->SaveState().Boss;
    EXPECT_EQ(p->CurrentEnemy()->GetHashCode(), boss);
    EXPECT_TRUE(std::any_of(Cat().BossRoster().begin(), Cat().BossRoster().end(),
                            [&](const EnemyPtr& e) { return e->GetHashCode() == boss; }));

    p = &Restart();
    // A rebuilt sequence is the ordinary enemies in drawing order with the boss appended last.
    std::vector<std::int32_t> fiveDays = fourDays;
    fiveDays.push_back(boss);
    EXPECT_EQ(Identities(p->EnemySequence()), fiveDays);
    EXPECT_TRUE(p->IsBossBattle());
    EXPECT_EQ(p->BossPool().DrawPile().size(), Cat().BossRoster().size() - 1);

    for (int difficulty : {0, 2}) {
        // Written straight into the record, without the Difficulty() setter. The level is the day
        // minus one plus the difficulty: 5 - 1 + 2 = 6 for the second value.
        p->SaveState().Difficulty = difficulty;
        EXPECT_EQ(p->CurrentEnemyLevel(), 4 + difficulty) << "day 5, difficulty " << difficulty;
    }
    p->SaveState().Difficulty = 0;

    // After the boss there is nothing more to draw: the game says so and changes nothing.
    const Save before = p->SaveState();
    p->NextEnemy();
    EXPECT_TRUE(engine::Log::Contains("Player has beat the game! Resetting progress..."));
    EXPECT_EQ(p->SaveState(), before);
    EXPECT_EQ(p->EnemySequence().size(), 5u);
}

TEST_F(ProgressionTest, ClearProgressionReturnsTheBossToItsPoolAndEveryEnemyToTheirs)
{
    auto& p = Launch();
    p.BeginNewRun();
    // Day 1 plus four calls is day 5, the boss day, so both pools have given something out when
    // the run is cleared.
    for (int i = 0; i < 4; ++i) p.NextEnemy();
    ASSERT_TRUE(p.IsBossBattle());
    p.AddCardToDeck(Cat().CardDraftPool()[0]);
    // At this point the counter is raised only in memory. ClearProgression() has to store it, and
    // the load from the save further down checks that it did.
    p.PersistentSave().AbandonedRuns += 1; // as the callers do, just before
    Player::RunHealth(9);

    p.ClearProgression();
    EXPECT_TRUE(p.EnemySequence().empty());
    EXPECT_EQ(p.CurrentEnemy(), nullptr);
    EXPECT_EQ(SortedIdentities(p.BossPool().DrawPile()), SortedIdentities(Cat().BossRoster()));
    EXPECT_EQ(SortedIdentities(p.EnemyPool().DrawPile()), SortedIdentities(Cat().EnemyRoster()));
    // With the full roster in the draw pile and nothing in the discard pile, an enemy can neither
    // be lost nor be present twice.
    EXPECT_TRUE(p.EnemyPool().DiscardPile().empty());
    EXPECT_TRUE(p.BossPool().DiscardPile().empty());
    EXPECT_EQ(Names(p.AllPlayerCards()), Names(Cat().StarterDeck()));
    EXPECT_EQ(p.SaveState(), Save::Default());
    EXPECT_EQ(Player::RunHealth(), -1);
    EXPECT_EQ(StoredRun(), Save::Default());
    EXPECT_EQ(SaveManager::LoadFromSave<PersistentSaveInfo>().AbandonedRuns, 1);

    // A run of ordinary enemies only goes back to the ordinary pool.
    p.BeginNewRun();
    p.NextEnemy();
    p.ClearProgression();
    EXPECT_EQ(SortedIdentities(p.EnemyPool().DrawPile()), SortedIdentities(Cat().EnemyRoster()));
    // No boss was drawn this time, so the boss pool must keep its size: returning one here would
    // put a duplicate into it.
    EXPECT_EQ(p.BossPool().DrawPile().size(), Cat().BossRoster().size());
}

TEST_F(ProgressionTest, DraftedCardsAreRecordedAndRebuiltAsOftenAsDrafted)
{
    auto* p = &Launch();
    p->BeginNewRun();
    const CardPtr twice = Cat().CardDraftPool()[1];
    const CardPtr once = Cat().CardDraftPool()[2];
    p->AddCardToDeck(twice);
    p->AddCardToDeck(once);
    p->AddCardToDeck(twice);
    // One key is appended per draft, in drafting order and with repeats. The repeats are what let
    // the rebuild add the same card twice.
    EXPECT_EQ(p->SaveState().DraftedCards, (std::vector<std::uint64_t>{twice->GetCustomHashcode(),
                                                                      once->GetCustomHashcode(),
                                                                      twice->GetCustomHashcode()}));
    EXPECT_EQ(CountOf(p->CardDraftPool(), twice), 1) << "the pool keeps a drafted card";
    const AnalyticsReport* drafted = LastReport("CardDrafted");
    ASSERT_NE(drafted, nullptr);
    EXPECT_EQ(std::get<std::string>(*drafted->Find("Card")), twice->Name);

    p = &Restart();
    EXPECT_EQ(CountOf(p->AllPlayerCards(), twice), 2);
    EXPECT_EQ(CountOf(p->AllPlayerCards(), once), 1);
    EXPECT_EQ(p->AllPlayerCards().size(), Cat().StarterDeck().size() + 3);

    // Removing it once takes one key away, and the rebuilt deck follows.
    p->RemoveCardFromDeck(twice);
    // The first matching key is the one erased: twice, once, twice becomes once, twice. The
    // remaining order is part of what is compared.
    EXPECT_EQ(p->SaveState().DraftedCards,
              (std::vector<std::uint64_t>{once->GetCustomHashcode(), twice->GetCustomHashcode()}));
    EXPECT_TRUE(p->SaveState().RemovedCards.empty()) << "a drafted card is not a starter card";
    p = &Restart();
    EXPECT_EQ(CountOf(p->AllPlayerCards(), twice), 1);

    // A key that no draft card carries any more: an error line, the card is missing, the key stays.
    Save run = p->SaveState();
    // run is a copy, so the key reaches the progression only by way of the store and the restart.
    run.DraftedCards.push_back(12345);
    StoreRun(run);
    p = &Restart();
    EXPECT_TRUE(
        engine::Log::Contains("Could not locate a card in the draft pool with the following hash code: 12345"));
    // Three keys are stored but only two resolve, hence the starter deck plus 2. Keeping the third
    // in the record means that loading does not discard what it cannot resolve.
    EXPECT_EQ(p->AllPlayerCards().size(), Cat().StarterDeck().size() + 2);
    EXPECT_EQ(p->SaveState().DraftedCards.back(), 12345u);
    EXPECT_TRUE(p->HasActiveRun());
}

TEST_F(ProgressionTest, RemovingAStarterCardIsRecordedAndEndsTheRemovalMode)
{
    auto* p = &Launch();
    p->BeginNewRun();
    const CardPtr starter = Cat().StarterDeck().front();
    // The starter deck may hold several copies of this card, so the checks below compare against
    // the count at the start and not against zero.
    const long copies = CountOf(p->AllPlayerCards(), starter);
    ASSERT_GE(copies, 1);

    // The reward itself removes nothing. It puts the progression and the viewer into removal mode,
    // and the later RemoveCardFromDeck() call both takes the card and ends the mode.
    p->ApplySpecialReward(RewardCard(Reward::RemoveCard));
    EXPECT_TRUE(p->RemovingCard);
    EXPECT_TRUE(_viewer->IsCardRemoval());

    p->RemoveCardFromDeck(starter);
    EXPECT_FALSE(p->RemovingCard);
    EXPECT_FALSE(_viewer->IsCardRemoval());
    EXPECT_EQ(p->SaveState().RemovedCards, std::vector<std::uint64_t>{starter->GetCustomHashcode()});
    EXPECT_EQ(CountOf(p->AllPlayerCards(), starter), copies - 1);
    // Both lists are sorted, so only the contents have to agree and not the order in which the
    // viewer shows them.
    EXPECT_EQ(Sorted(Names(_viewer->AvailableDeck())), Sorted(Names(p->AllPlayerCards())))
        << "the viewer gets the deck without the removed card";
    EXPECT_EQ(StoredRun(), p->SaveState());

    p = &Restart();
    EXPECT_EQ(CountOf(p->AllPlayerCards(), starter), copies - 1);

    // A card the deck does not hold: the card list's error, and nothing is recorded.
    const Save before = p->SaveState();
    // The exception has to come before the record is touched. A key recorded for a card that was
    // not in the deck would affect later rebuilds.
    EXPECT_THROW(p->RemoveCardFromDeck(Cat().CardDraftPool()[0]), std::invalid_argument);
    EXPECT_EQ(p->SaveState(), before);
}

TEST_F(ProgressionTest, VeryFirstRunKeepsTheFirstDraftedPoseCardOnOffer)
{
    auto* p = &Launch();
    // The store is empty, so the counters are zero. This is the condition for the very first run,
    // in which pose cards come through the drafts and not through an initial choice.
    ASSERT_FALSE(p->PersistentSave().HasTotalRuns());
    p->BeginNewRun();
    p->SelectInitialPoseCard(nullptr); // the calendar's call when no choice is offered
    EXPECT_TRUE(p->SaveState().PoseCards.empty());
    EXPECT_EQ(Names(p->AllPlayerCards()), Names(Cat().StarterDeck()));
    std::vector<std::string> expectedPool = Names(Cat().CardDraftPool());
    for (const auto& pose : Cat().PoseDraftPool()) expectedPool.push_back(pose->Name);
    EXPECT_EQ(Names(p->CardDraftPool()), expectedPool) << "every pose card joins the draft pool";

    const CardPtr first = Cat().PoseDraftPool()[0];
    const CardPtr second = Cat().PoseDraftPool()[1];
    // The first pose card is treated differently from later ones: it stays in the draft pool and
    // brings the unsummon card into the deck. The second draft below brings no further unsummon
    // card.
    p->AddCardToDeck(first);
    EXPECT_EQ(CountOf(p->CardDraftPool(), first), 1) << "the first pose card drafted can be offered again";
    EXPECT_EQ(CountOf(p->AllPlayerCards(), Cat().UnsummonCard()), 1) << "the unsummon card comes with it";
    EXPECT_EQ(p->SaveState().PoseCards.size(), 1u) << "the unsummon card is not recorded";
    p->AddCardToDeck(second);
    EXPECT_EQ(CountOf(p->CardDraftPool(), second), 0) << "every later pose card leaves the pool";
    EXPECT_EQ(CountOf(p->CardDraftPool(), first), 1);
    EXPECT_EQ(p->SaveState().PoseCards,
              (std::vector<std::uint64_t>{first->GetCustomHashcode(), second->GetCustomHashcode()}));
    const AnalyticsReport* drafted = LastReport("SummonCardDrafted");
    ASSERT_NE(drafted, nullptr);
    // The report names the card by AssetName, unlike the ordinary draft report, which uses Name.
    EXPECT_EQ(std::get<std::string>(*drafted->Find("Summon")), second->AssetName);
    // Still true for the second pose card drafted, so the flag does not mean the first draft
    // within the run.
    EXPECT_TRUE(std::get<bool>(*drafted->Find("FirstDraft")));

    // Rebuilt: the owned pose cards and the unsummon card are in the deck, the third is on offer.
    p = &Restart();
    EXPECT_EQ(CountOf(p->AllPlayerCards(), first), 1);
    EXPECT_EQ(CountOf(p->AllPlayerCards(), second), 1);
    EXPECT_EQ(CountOf(p->AllPlayerCards(), Cat().UnsummonCard()), 1);
    // The record has no field for what is on offer. The rebuild has to work out from the stored
    // pose cards that the first stays in the pool and the second does not.
    EXPECT_EQ(CountOf(p->CardDraftPool(), first), 1) << "still on offer, as before the restart";
    EXPECT_EQ(CountOf(p->CardDraftPool(), second), 0);
    EXPECT_EQ(CountOf(p->CardDraftPool(), Cat().PoseDraftPool()[2]), 1);
}

// Whatever the player is given or removes (pose cards and the unsummon card included) must be
// rebuilt by a restart: the deck and the draft pool, as multisets, equal those of the run played.
TEST_F(ProgressionTest, EverythingGivenOrRemovedIsRebuiltAfterARestart)
{
    using Step = std::function<void(ProgressionSystem&)>;
    const CardPtr style = Cat().PoseDraftPool()[0], lush = Cat().PoseDraftPool()[1];
    const CardPtr unsummon = Cat().UnsummonCard(), drafted = Cat().CardDraftPool()[0];
    const CardPtr starter = Cat().StarterDeck().front();
    auto choose = [](CardPtr c) { return Step([c](ProgressionSystem& p) { p.SelectInitialPoseCard(c); }); };
    auto draft = [](CardPtr c) { return Step([c](ProgressionSystem& p) { p.AddCardToDeck(c); }); };
    // Removal goes through the reward card, as in play, so that each case also enters and leaves
    // removal mode.
    auto remove = [](CardPtr c) {
        return Step([c](ProgressionSystem& p) {
            p.ApplySpecialReward(RewardCard(Reward::RemoveCard));
            p.RemoveCardFromDeck(c);
        });
    };
    // Steps run in order on a fresh run. firstRun decides both the stored counters and whether the
    // initial pose choice is declined.
    struct Case {
        const char* what;
        bool firstRun;
        std::vector<Step> steps;
    };
    // Cases with firstRun false start with an explicit pose choice; the others reach pose cards
    // only by drafting. The removals cover a chosen, a drafted and a starter card as well as the
    // unsummon card, since a rebuild that only re-adds cards would bring them back.
    const Case cases[] = {
        {"chosen pose card removed", false, {choose(style), remove(style)}},
        {"unsummon card removed", false, {choose(style), remove(unsummon)}},
        {"pose card drafted after the choice, then removed", false, {choose(style), draft(lush), remove(lush)}},
        {"first run: a pose card drafted", true, {draft(style)}},
        {"first run: the same pose card drafted twice", true, {draft(style), draft(style)}},
        {"first run: two pose cards, one removed", true, {draft(style), draft(lush), remove(style)}},
        {"first run: nothing drafted yet", true, {}},
        {"starter and drafted cards removed", false, {choose(lush), draft(drafted), remove(drafted), remove(starter)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* p = &Restart();
        // The store is shared by the cases of this loop, so the counters are set anew to keep one
        // case from deciding whether the next is a first run.
        p->PersistentSave() = PersistentSaveInfo{};
        // One failed run is enough to make HasTotalRuns() true, which turns the case into a later
        // run.
        p->PersistentSave().FailedRuns = c.firstRun ? 0 : 1;
        // Stored as well as set in memory, because the launch after the steps reads the counters
        // from the store and must see the same kind of run.
        SaveManager::Save(p->PersistentSave());
        p->BeginNewRun();
        if (c.firstRun) p->SelectInitialPoseCard(nullptr); // as the calendar does
        for (const Step& step : c.steps) step(*p);
        EXPECT_FALSE(p->RemovingCard);
        // Taken before the restart as plain strings, so they stay valid when the progression they
        // came from is destroyed.
        const auto deck = Sorted(Names(p->AllPlayerCards()));
        const auto pool = Sorted(Names(p->CardDraftPool()));
        p = &Restart();
        EXPECT_EQ(Sorted(Names(p->AllPlayerCards())), deck);
        EXPECT_EQ(Sorted(Names(p->CardDraftPool())), pool);
    }
}

// Abandoning the run while the removal reward waits for a choice leaves nothing of it behind: no
// removal mode, no flag that would hold the next run's first draft.
TEST_F(ProgressionTest, AbandoningDuringARemovalLeavesNothingOfTheRun)
{
    auto& p = Launch();
    p.BeginNewRun();
    // Only the first half of the removal is done: the mode is on and no card has been chosen when
    // the run is cleared.
    p.ApplySpecialReward(RewardCard(Reward::RemoveCard));
    ASSERT_TRUE(_viewer->IsCardRemoval());
    p.PersistentSave().AbandonedRuns += 1;
    p.ClearProgression();
    EXPECT_FALSE(p.RemovingCard);
    EXPECT_FALSE(_viewer->IsCardRemoval());
    EXPECT_FALSE(_viewer->IsDisplayingDeck());
    p.BeginNewRun();
    EXPECT_FALSE(p.RemovingCard);
}

TEST_F(ProgressionTest, InitialPoseChoiceNeverLeaksIntoTheNextRunOfTheSameLaunch)
{
    auto& p = Launch();
    // A copy of the names, taken before the choice takes a card out of the pool, to compare with
    // after the run is cleared.
    const std::vector<std::string> posePool = Names(p.PoseDraftPool());
    ASSERT_EQ(posePool, Names(Cat().PoseDraftPool()));
    const CardPtr chosen = Cat().PoseDraftPool()[0];
    const CardPtr other = Cat().PoseDraftPool()[1];

    p.BeginNewRun();
    p.SelectInitialPoseCard(chosen);
    // The choice changes four things together: the card leaves the pose pool, it enters the deck
    // with the unsummon card, its key is recorded, and the draft pool offers the other pose cards
    // without it.
    EXPECT_EQ(CountOf(p.PoseDraftPool(), chosen), 0);
    EXPECT_EQ(CountOf(p.AllPlayerCards(), chosen), 1);
    EXPECT_EQ(CountOf(p.AllPlayerCards(), Cat().UnsummonCard()), 1);
    EXPECT_EQ(p.SaveState().PoseCards, std::vector<std::uint64_t>{chosen->GetCustomHashcode()});
    EXPECT_EQ(CountOf(p.CardDraftPool(), chosen), 0);
    EXPECT_EQ(CountOf(p.CardDraftPool(), other), 1);
    EXPECT_EQ(Names(_viewer->AvailableDeck()), Names(p.AllPlayerCards()));
    EXPECT_EQ(StoredRun(), p.SaveState());

    // The run is lost; the next one may choose any pose card, and the others are all on offer.
    p.ClearProgression();
    EXPECT_EQ(Names(p.PoseDraftPool()), posePool);
    p.BeginNewRun();
    // A different card is chosen on purpose. Had the first choice leaked, chosen would be missing
    // from the draft pool or still sit in the deck.
    p.SelectInitialPoseCard(other);
    EXPECT_EQ(CountOf(p.CardDraftPool(), chosen), 1) << "last run's choice is back on offer";
    EXPECT_EQ(CountOf(p.CardDraftPool(), other), 0);
    EXPECT_EQ(CountOf(p.AllPlayerCards(), chosen), 0);
}

TEST_F(ProgressionTest, SpecialRewards)
{
    auto& p = Launch();
    p.BeginNewRun();
    for (int i = 0; i < 3; ++i) p.NextEnemy();

    // The fight of day 4 began at 12 of 20 and was won at 5: the reward starts from the record.
    p.SaveState().RunHealth = 12;
    // The two health values differ so that the source of the sum shows: 12 + 5 gives 17, while
    // starting from the player's 5 would give 10. The maximum rises from 20 to 25.
    Player::RunHealth(5);
    p.ApplySpecialReward(RewardCard(Reward::Health));
    EXPECT_EQ(p.SaveState().RunHealth, 17);
    EXPECT_EQ(p.SaveState().MaxHealth, 25);
    // The static health has to follow the record, because NextEnemy() copies it into the record;
    // left at 5, it would undo the reward on the next day.
    EXPECT_EQ(Player::RunHealth(), 17);
    EXPECT_EQ(StoredRun(), p.SaveState());
    const AnalyticsReport* chosen = LastReport("SpecialRewardChosen");
    ASSERT_NE(chosen, nullptr);
    // The parameter name includes the colon and the trailing space, and Find() is given exactly
    // that.
    EXPECT_EQ(std::get<std::string>(*chosen->Find("Reward: ")), RewardCard(Reward::Health)->Name);
    p.NextEnemy();
    EXPECT_EQ(p.SaveState().RunHealth, 17) << "the boss fight begins with the raised health";

    // Full health (-1) rises to the new full bar, never to 4.
    p.SaveState().RunHealth = -1;
    // With a maximum of 20, full health counts as 20 and 20 + 5 is 25. Adding to the stored -1
    // would give 4.
    p.SaveState().MaxHealth = 20;
    p.ApplySpecialReward(RewardCard(Reward::Health));
    EXPECT_EQ(p.SaveState().RunHealth, 25);
    EXPECT_EQ(p.SaveState().MaxHealth, 25);

    p.ApplySpecialReward(RewardCard(Reward::Mana));
    // One more than the 3 a default record starts with.
    EXPECT_EQ(p.SaveState().MaxMana, 4);
    EXPECT_EQ(StoredRun(), p.SaveState());

    for (Reward bad : {Reward::None, static_cast<Reward>(9)}) {
        // A copy of the catalogue card, since the catalogue is shared by the whole test program
        // and changing its card would affect later tests.
        auto card = std::make_shared<Quorvane::Deck::Card::CardScriptable>(*RewardCard(Reward::Mana));
        card->SpecialReward = bad;
        const Save before = p.SaveState();
        // Both values must be refused before anything changes, which the comparison with the
        // earlier record and the removal flag confirm.
        EXPECT_THROW(p.ApplySpecialReward(card), std::out_of_range);
        EXPECT_EQ(p.SaveState(), before);
        EXPECT_FALSE(p.RemovingCard);
    }
}

TEST_F(ProgressionTest, DifficultyAndCountersAreStoredAtOnce)
{
    auto* p = &Launch();
    p->BeginNewRun();
    // The last row shows that the value and its report are treated differently: 7 is stored as it
    // is and only reported as "hard".
    const struct {
        int value;
        const char* reported;
    } cases[] = {{0, "easy"}, {1, "medium"}, {2, "hard"}, {7, "hard"}};
    for (const auto& c : cases) {
        p->Difficulty(c.value);
        EXPECT_EQ(StoredRun().Difficulty, c.value);
        const AnalyticsReport* r = LastReport("DifficultyChosen");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::get<std::string>(*r->Find("Difficulty")), c.reported);
    }
    p->Difficulty(1);

    // Mana grows by the amount given, so 3 and then 2 make 5, while turns and cards grow by one
    // per call.
    p->IncreaseTotalManaUsed(3);
    EXPECT_EQ(StoredRun().TotalManaUsed, 3);
    p->IncreaseTotalManaUsed(2);
    p->IncreaseTotalTurnNum();
    EXPECT_EQ(StoredRun().TotalTurnNum, 1);
    p->IncreaseTotalCardsUsed();
    p->IncreaseTotalCardsUsed();
    EXPECT_EQ(StoredRun().TotalCardsUsed, 2);

    p = &Restart();
    EXPECT_EQ(p->SaveState().TotalManaUsed, 5);
    EXPECT_EQ(p->SaveState().TotalTurnNum, 1);
    EXPECT_EQ(p->SaveState().TotalCardsUsed, 2);
    EXPECT_EQ(p->Difficulty(), 1);
    // Still day 1, so the level is 0 from the day plus 1 from the difficulty.
    EXPECT_EQ(p->CurrentEnemyLevel(), 1);
}

TEST_F(ProgressionTest, BestScoresKeepTheLowestOfEachAndOfTheirSum)
{
    struct Case {
        Highscores best;
        int mana, cards, turns;
        Highscores expected; // IsValid compared separately
        bool valid;
    };
    // In the first row only the cards improve, 18 against 20. The run's sum is 35 + 18 + 12 = 65,
    // so the old 62 stays: the best sum belongs to a single run and is not recomputed from the
    // best parts. The second row starts from unset scores and takes over everything. In the last
    // row a run of zeros stays invalid.
    const Case cases[] = {
        {Highscores(30, 20, 12, 62), 35, 18, 12, Highscores(30, 18, 12, 62), true},
        {Highscores(), 35, 18, 12, Highscores(35, 18, 12, 65), true},
        {Highscores(30, 20, 12, 62), 10, 10, 10, Highscores(10, 10, 10, 30), true},
        {Highscores(), 0, 0, 0, Highscores(0, 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        auto& p = Launch();
        p.Highscores() = c.best;
        // The store stays open between cases, so this counter keeps growing and only the increase
        // by one can be checked.
        const int successful = p.PersistentSave().SuccessfulRuns;
        p.SaveState().TotalManaUsed = c.mana;
        p.SaveState().TotalCardsUsed = c.cards;
        p.SaveState().TotalTurnNum = c.turns;
        p.UpdateHighscores();
        Highscores expected = c.expected;
        // The four-value constructor leaves IsValid false, so the flag is set by hand before
        // comparing.
        expected.IsValid = c.valid;
        EXPECT_EQ(p.Highscores(), expected) << c.mana << "/" << c.cards << "/" << c.turns;
        EXPECT_EQ(SaveManager::LoadFromSave<Highscores>(), expected);
        EXPECT_EQ(SaveManager::LoadFromSave<PersistentSaveInfo>().SuccessfulRuns, successful + 1);
        // Ends this launch so that the progression of the next case is again the only instance.
        engine::Engine::Shutdown();
    }
}

TEST_F(ProgressionTest, StoredEnemyThatNoRosterEnemyCarriesIsSkipped)
{
    const std::int32_t unknown = UnknownEnemyId();
    const auto& roster = Cat().EnemyRoster();
    const auto& bosses = Cat().BossRoster();

    // Day 3 with the second enemy gone: the rest of the run is kept.
    Save run;
    run.Day = 3;
    // The unknown id sits in the middle, which shows that the enemies on both sides of it survive
    // and keep their order.
    run.DrawnEnemies = {roster[0]->GetHashCode(), unknown, roster[2]->GetHashCode()};
    StoreRun(run);
    auto* p = &Launch();
    EXPECT_TRUE(engine::Log::Contains(std::to_string(unknown)));
    EXPECT_EQ(Identities(p->EnemySequence()),
              (std::vector<std::int32_t>{roster[0]->GetHashCode(), roster[2]->GetHashCode()}));
    // The day is not lowered to match the two enemies that remain.
    EXPECT_EQ(p->SaveState().Day, 3);
    EXPECT_EQ(p->EnemyPool().DrawPile().size(), roster.size() - 2);

    // Day 5 with an unknown boss: the four ordinary enemies stay, no boss is taken from the pool.
    engine::Engine::Shutdown();
    // Without this the error of the first launch would be included in the count checked below,
    // which must be exactly 1.
    engine::Log::ResetCounts();
    run.Day = 5;
    run.DrawnEnemies.clear();
    for (int i = 0; i < 4; ++i) run.DrawnEnemies.push_back(roster[static_cast<size_t>(i)]->GetHashCode());
    run.Boss = unknown;
    StoreRun(run);
    p = &Launch();
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    EXPECT_EQ(p->EnemySequence().size(), 4u);
    // An unresolved boss must not be replaced by another one, so the boss pool stays complete.
    EXPECT_EQ(p->BossPool().DrawPile().size(), bosses.size());
    EXPECT_TRUE(p->HasActiveRun());
}

TEST_F(ProgressionTest, RebuiltRunWithoutAnyEnemyIsEmptiedButTheCountersStay)
{
    Save run;
    run.Day = 2;
    run.DrawnEnemies = {UnknownEnemyId(), UnknownEnemyId() + 1};
    // This key is valid. It shows that emptying the run drops its cards too, even those that could
    // have been rebuilt.
    run.DraftedCards = {Cat().CardDraftPool()[0]->GetCustomHashcode()};
    run.TotalCardsUsed = 9;
    StoreRun(run);
    PersistentSaveInfo counters;
    counters.FailedRuns = 3;
    counters.AbandonedRuns = 1;
    // Stored separately from the run, which is what allows the run to be reset while these counts
    // survive.
    SaveManager::Save(counters);

    auto* p = &Launch();
    EXPECT_FALSE(p->HasActiveRun()) << "the menu must not offer a run with no enemy to fight";
    EXPECT_EQ(p->SaveState(), Save::Default());
    // The emptied run is written back during the launch, so the unusable one is not read again
    // after the next restart.
    EXPECT_EQ(StoredRun(), Save::Default());
    EXPECT_EQ(p->PersistentSave(), counters);
    EXPECT_EQ(Names(p->AllPlayerCards()), Names(Cat().StarterDeck()));
    EXPECT_EQ(p->EnemyPool().DrawPile().size(), Cat().EnemyRoster().size());

    p = &Restart();
    EXPECT_EQ(p->SaveState(), Save::Default());
    EXPECT_EQ(p->PersistentSave(), counters);
    p->BeginNewRun(); // and a new run works as usual
    EXPECT_EQ(p->SaveState().Day, 1);
    EXPECT_NE(p->CurrentEnemy(), nullptr);
}

TEST_F(ProgressionTest, WithoutACatalogueNothingIsDrawnAndNothingFails)
{
    auto* app = engine::GameObject::Create("App");
    auto* p = app->AddComponent<ProgressionSystem>();
    Quorvane::Scenes::CatalogueWiring::WireProgression(*app, *p, nullptr);
    EXPECT_TRUE(engine::Log::Contains("No card catalogue is loaded"));
    p->Initialize();
    // With no catalogue there is no enemy to draw, so the run does not start and the day stays at
    // 0.
    p->BeginNewRun();
    EXPECT_EQ(p->SaveState().Day, 0);
    EXPECT_EQ(p->CurrentEnemy(), nullptr);
    EXPECT_TRUE(p->AllPlayerCards().empty());
}

TEST_F(ProgressionTest, ASecondRunProgressionRemovesItselfAndTheFirstStays)
{
    auto& first = Launch();
    auto* other = engine::GameObject::Create("Second App");
    other->AddComponent<ProgressionSystem>();
    // The check comes one frame later, to give the second progression the chance to remove itself.
    Frames(1);
    EXPECT_EQ(ProgressionSystem::Instance.Get(), &first);
    // The whole game object disappears, not just the component added to it.
    EXPECT_EQ(engine::FindObjectByName("Second App"), nullptr);
}
