// The turn loop on the real combat scene: entrance, the enemy's cycle, paralysis, the end step's
// burn, the decision order, the Play phase cut short by the enemy's fall, and the carried-over
// health after a win and after a loss.
#include "FightFixture.h"

#include "analytics/AnalyticsEvents.h"
#include "combat/characters/EnemyHair.h"
#include "combat_ui/HealthUI.h"
#include "combat_ui/TurnCaption.h"
#include "combat_ui/animation/PlayerAnimation.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "hand/DisplayDeckManager.h"
#include "menu/EndScreen.h"

using namespace fight_test;

namespace {
// Hits for 99, which the tests rely on to fell the enemy in a single play. It costs 0 through the
// default argument of Card, so it asks for no mana, and it goes straight to the resolution system
// without being drawn from the deck.
const CardPtr Finisher = Card("Finisher", CardType::Attack, {{EffectType::Attack, 99}});
} // namespace

TEST_F(FightTest, FirstUpkeepWaitsForTheEntranceAndShowsTheFirstIntent)
{
    // EnterFight returns the real time at the step where it saw the set-up started. The draw below
    // is timed the same way, so both ends of the interval are as coarse as one step.
    const double start = EnterFight();
    Enemy* enemy = TheEnemy();
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(Fight()->IsEnemyAnimating()) << "the entrance holds the hand from the first frame";
    // The first action is taken now, before the turn loop has run on, so the intent shown later is
    // compared with the front of the list as the fight began.
    const CardPtr first = enemy->Actions().front();

    ASSERT_TRUE(StepUntil([this] { return Hand()->CardCount() > 0; }, 5.f));
    const double drawn = engine::Time::RealTimeD();
    // The lower bound gives way by a millisecond for rounding in the clock. The upper bound of
    // 0.25 s leaves room for the step that notices the cards, yet still fails if the upkeep lags
    // behind the entrance.
    EXPECT_GE(drawn - start, Enemy::EntranceSeconds - 1e-3) << "the upkeep's draw came before the entrance ended";
    EXPECT_LT(drawn - start, Enemy::EntranceSeconds + 0.25) << "the upkeep should follow the entrance closely";
    EXPECT_EQ(Hand()->CardCount(), HandManager::CardsPerTurn);

    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    EXPECT_TRUE(ObjectActive(CombatScene::EndTurnButtonName));
    auto* bar = engine::FindObjectByName("Enemy Health Bar", true)->GetComponent<Quorvane::Combat::CharacterSystem::HealthUI>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->EnemyIntent(), first) << "the intent at the first upkeep is the first action";
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

// Four rounds against a list of three actions, to show that paralysis uses up the action of its
// turn instead of putting it off, and that the list starts over after its end.
TEST_F(FightTest, EnemyCycleLosesTheParalysedTurnsAction)
{
    EnterFight();
    Enemy* enemy = TheEnemy();
    Player* player = ThePlayer();
    // Three attacks told apart by their amounts; the player never guards.
    enemy->SetActions({Card("A", CardType::Attack, {{EffectType::Attack, 1}}),
                                              Card("B", CardType::Attack, {{EffectType::Attack, 2}}),
                                              Card("C", CardType::Attack, {{EffectType::Attack, 3}})});
    // One entry for each round: the health lost between the Play phase and the next Upkeep.
    std::vector<int> losses;
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(StepUntilPhase(Phase::Play));
        // Set during Play, so the flag already stands when the enemy's turn comes later in the
        // same round.
        if (turn == 1) enemy->isParalyzed(true); // paralysed for B's turn
        const int before = player->CurrentHealth();
        EndTurn();
        // EnemyTurn is asserted in the paralysed round too: what is lost is the action, not the
        // phase. Health is read only at the following Upkeep, when the blow has had the whole
        // enemy's turn to land.
        ASSERT_TRUE(StepUntilPhase(Phase::EnemyTurn));
        ASSERT_TRUE(StepUntilPhase(Phase::Upkeep));
        losses.push_back(before - player->CurrentHealth());
    }
    // A takes 1, B is lost to paralysis and takes 0, C takes 3, and the fourth round is back at A
    // for 1. Had B only been postponed, the third entry would be 2.
    EXPECT_EQ(losses, (std::vector<int>{1, 0, 3, 1}));
    // The test sets the flag once and does not clear it, so the turn loop must have done so.
    EXPECT_FALSE(enemy->isParalyzed());
}

TEST_F(FightTest, EnemyBlowLandsThroughTheHairAnimation)
{
    EnterFight();
    Enemy* enemy = TheEnemy();
    enemy->SetActions({Card("Swat", CardType::Attack, {{EffectType::Attack, 2}})});
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    Quorvane::Combat::CharacterSystem::EnemyHair* hair = enemy->GetEnemyHair();
    ASSERT_NE(hair, nullptr) << "the entrance made the hair rig";
    auto* animation = ThePlayer()->GetComponent<Quorvane::Combat::CharacterSystem::Animation::PlayerAnimation>();
    // The length of the history before the blow marks where to start looking, so a Hurt trigger
    // from earlier in the fight is not taken for this one.
    const size_t before = animation->TriggerHistory().size();
    EndTurn();
    ASSERT_TRUE(StepUntilPhase(Phase::EnemyTurn));
    // The resolution sets the pending blow; the hair's attack animation spends it when it lands.
    ASSERT_TRUE(StepUntil([hair] { return hair->PendingDamage() == 2; }, 3.f));
    // Zero means landed only because 2 was seen first. Waiting for 0 alone could pass before the
    // resolution had set the blow at all.
    ASSERT_TRUE(StepUntil([hair] { return hair->PendingDamage() == 0; }, 3.f)) << "the blow never landed";
    bool hurt = false;
    const auto& history = animation->TriggerHistory();
    for (size_t i = std::min(before, history.size()); i < history.size(); ++i) hurt = hurt || history[i] == "Hurt";
    EXPECT_TRUE(hurt) << "the player flinches when the blow lands";
}

TEST_F(FightTest, ParalysedPlayerSkipsThePlayPhaseButTheTurnStillCounts)
{
    EnterFight();
    Player* player = ThePlayer();
    // The flag has to stand before Play begins, so it is set in the Upkeep just ahead of it. The
    // turn count is read there as well, before the skipped turn can add its one.
    ASSERT_TRUE(StepUntilPhase(Phase::Upkeep));
    player->isParalyzed(true);
    const int turnsBefore = Run().SaveState().TotalTurnNum;
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    // Nothing here taps the button, and the limit is 1 s in place of the usual 20, so a Play phase
    // that lingers fails the test.
    ASSERT_TRUE(StepUntilPhase(Phase::EndStep, 1.f)) << "the Play phase must end without the end-turn button";
    EXPECT_EQ(Run().SaveState().TotalTurnNum, turnsBefore + 1);
    EXPECT_FALSE(player->isParalyzed());
    auto* caption = engine::FindObjectByName("Phase Caption", true)->GetComponent<engine::Label>();
    EXPECT_EQ(caption->text, Quorvane::Combat::UI::TurnCaption::PlayerTurn);
    EXPECT_GT(caption->color.a, 0.f) << "the caption still shows";
}

TEST_F(FightTest, EnemyBurnEndsTheFightInTheEndStepBeforeItActs)
{
    EnterFight();
    Enemy* enemy = TheEnemy();
    Player* player = ThePlayer();
    enemy->SetActions({Card("Smack", CardType::Attack, {{EffectType::Attack, 5}})});
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    // A burn hits for its amount, so one equal to the enemy's health kills at its first tick,
    // which for the enemy is the end step.
    enemy->ApplyStatus(EffectType::Burn, enemy->CurrentHealth());
    const int health = player->CurrentHealth();
    EndTurn();
    // Note runs at each step of this wait to record the phases on the way to the panel. The two
    // Saw checks below read that record. The opening round reaches Play without an enemy's turn,
    // so an EnemyTurn in it could only have come after the tap.
    ASSERT_TRUE(StepUntil([this] {
        Note();
        return ObjectActive("Victory Panel");
    }));
    EXPECT_TRUE(Saw(Phase::EndStep));
    EXPECT_FALSE(Saw(Phase::EnemyTurn)) << "the enemy's turn never comes";
    EXPECT_EQ(enemy->CurrentHealth(), 0);
    EXPECT_EQ(player->CurrentHealth(), health) << "the enemy did not act";
}

TEST_F(FightTest, PlayerFallingToTheBlowLosesEvenWhenItsSpikesFellTheEnemy)
{
    EnterFight();
    Enemy* enemy = TheEnemy();
    Player* player = ThePlayer();
    enemy->SetActions({Card("Crush", CardType::Attack, {{EffectType::Attack, 5}})});
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    // Leaves the player at 3 and the enemy at 2. The blow of 5 is then enough for the player, and
    // the recoil of 4 from the spikes is enough for the enemy, so both fall in the same exchange.
    player->TakeDamage(player->CurrentHealth() - 3, EffectType::Recoil);
    enemy->TakeDamage(enemy->CurrentHealth() - 2, EffectType::Recoil);
    player->ApplyStatus(EffectType::Spikes, 4);
    EndTurn();
    // Waits for either panel, so a wrong verdict shows up in the checks below and not as a
    // timeout.
    ASSERT_TRUE(StepUntil([this] { return ObjectActive("Defeat Panel") || ObjectActive("Victory Panel"); }, 20.f));
    EXPECT_EQ(player->CurrentHealth(), 0);
    EXPECT_EQ(enemy->CurrentHealth(), 0) << "the recoil of the player's spikes felled the enemy too";
    EXPECT_TRUE(ObjectActive("Defeat Panel"));
    EXPECT_FALSE(ObjectActive("Victory Panel"));
    EXPECT_EQ(PhaseNow(), Phase::None);
}

TEST_F(FightTest, PlayPhaseEndsWithoutTheButtonWhenTheEnemyFalls)
{
    EnterFight();
    PlayWhenReady(Finisher);
    // No tap on the end-turn button: the loop sees the enemy fall and goes to the win.
    ASSERT_TRUE(StepUntil([this] {
        // Phases are noted while waiting, so that an EndStep slipped in between Play and None
        // would be caught by the check after the loop.
        Note();
        return PhaseNow() == Phase::None;
    }, 5.f));
    EXPECT_FALSE(Saw(Phase::EndStep));
    EXPECT_EQ(TheEnemy()->CurrentHealth(), 0);
    ASSERT_TRUE(StepUntil([this] { return ObjectActive("Victory Panel"); }, 10.f));
    EXPECT_FALSE(Hand()->gameObject()->activeSelf()) << "the hand goes with the win";
}

// The glow follows the mana: it pulses once the last mana is spent (a free card at 0 starts it
// afresh) and goes out with the turn. Once the client falls the deck viewer holds the whole deck,
// the draw pile's cards and the played ones alike, for the draft that follows.
TEST_F(FightTest, EndTurnGlowFollowsTheManaAndTheWonFightsViewerHoldsTheWholeDeck)
{
    EnterFight();
    auto* glow = engine::FindObjectByName("End Turn Glow", true)->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(glow, nullptr);
    // The costs 2 and 1 together use up the turn's mana: after the first card some is left, after
    // the second none. The third costs nothing and so can still be played at 0.
    const CardPtr two = Card("Two", CardType::Defense, {{EffectType::Block, 1}}, 2);
    const CardPtr one = Card("One", CardType::Defense, {{EffectType::Block, 1}}, 1);
    const CardPtr free = Card("Free", CardType::Defense, {{EffectType::Block, 1}}, 0);
    PlayWhenReady(two);
    EXPECT_FALSE(engine::TweenManager::IsTweening(glow)) << "mana is left";
    Targeting()->PlayCard(one);
    EXPECT_TRUE(engine::TweenManager::IsTweening(glow)) << "the last mana was spent";
    // Lets the pulse lift the alpha above 0. Without that, finding 0 after the free card would not
    // show that the pulse had been restarted.
    Seconds(1.2f);
    ASSERT_GT(glow->alpha, 0.f);
    Targeting()->PlayCard(free);
    EXPECT_TRUE(engine::TweenManager::IsTweening(glow));
    // No frame has run since the card was played, so the alpha is exactly the pulse's starting
    // value.
    EXPECT_EQ(glow->alpha, 0.f) << "a free card at 0 starts the pulse afresh";
    EndTurn();
    ASSERT_TRUE(StepUntilPhase(Phase::EnemyTurn));
    EXPECT_FALSE(engine::TweenManager::IsTweening(glow));
    EXPECT_EQ(glow->alpha, 0.f);

    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    // Counted before the Finisher is played. That card is not from the run's deck, so the viewer
    // must come back to this number and not to one more.
    const size_t deck = Run().AllPlayerCards().size();
    auto* viewer = Quorvane::Deck::DisplayDeckManager::Instance.Get();
    ASSERT_NE(viewer, nullptr);
    ASSERT_LT(viewer->AvailableDeck().size(), deck) << "in the fight it shows the draw pile";
    Targeting()->PlayCard(Finisher);
    ASSERT_TRUE(StepUntil([this] { return ObjectActive("Victory Panel"); }, 10.f));
    EXPECT_EQ(viewer->AvailableDeck().size(), deck);
}

// In the win case 14 - 5 leaves 9, and 9 becomes the run's health. In the loss case 30 is more
// than the 14 carried in, so the player falls and the run's health stays at 14.
struct RunHealthCase {
    const char* name;
    bool win;
    int startHealth; // carried into the fight
    int hurt;        // taken during it
    int runHealthAfter;
};

class RunHealthTest : public FightTest, public ::testing::WithParamInterface<RunHealthCase> {};

TEST_P(RunHealthTest, OnlyAWinCarriesTheHealthLeft)
{
    const RunHealthCase c = GetParam();
    // The callback runs after the new run has begun and before the combat is loaded, so the set-up
    // already finds this health in the record.
    EnterFight([&c](ProgressionSystem& run) { run.SaveState().RunHealth = c.startHealth; });
    Player* player = ThePlayer();
    // The player's own start (health = maximum) came before the set-up, which carried the health in.
    EXPECT_EQ(player->CurrentHealth(), c.startHealth);
    EXPECT_EQ(Player::RunHealth(), c.startHealth);
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    // In the loss case this hit alone decides the fight. In the win case the player survives it
    // and the Finisher follows.
    player->TakeDamage(c.hurt, EffectType::Recoil);
    if (c.win) Targeting()->PlayCard(Finisher);
    const char* panel = c.win ? "Victory Panel" : "Defeat Panel";
    ASSERT_TRUE(StepUntil([this, panel] { return ObjectActive(panel); }, 10.f));
    // Two separate values are checked: the one Player holds, which a win brings down to 9, and the
    // one in the save record, which is still 14 at this point.
    EXPECT_EQ(Player::RunHealth(), c.runHealthAfter);
    EXPECT_EQ(Run().SaveState().RunHealth, c.startHealth) << "the record changes only with the next enemy";
}

// The last argument turns each case's name into the suffix of its test name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(FightTest, RunHealthTest,
                         ::testing::Values(RunHealthCase{"win", true, 14, 5, 9}, RunHealthCase{"loss", false, 14, 30, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FightTest, WonFightIsReportedAndItsDurationAddedToTheRun)
{
    EnterFight();
    // Empties the list after the fight has loaded, so the reports counted below come from its end.
    Quorvane::AnalyticsClient::Clear();
    PlayWhenReady(Finisher);
    ASSERT_TRUE(StepUntil([this] { return Turns()->IsCardDraftActive(); }, 10.f));
    const int durationBefore = Run().SaveState().CurrentRunDuration;
    Fight()->EndCombat(true, false);
    Fight()->EndCombat(true, false); // a second call must not report or add again
    int reports = 0;
    // Stays at -1 if there is no report or it has no Duration, and the check for more than 0 then
    // fails. The variant must hold a 64-bit integer, as std::get throws on any other type.
    std::int64_t reported = -1;
    for (const auto& r : Quorvane::AnalyticsClient::Reports())
        if (r.Name == "CombatFinished") {
            ++reports;
            if (const auto* d = r.Find("Duration")) reported = std::get<std::int64_t>(*d);
        }
    EXPECT_EQ(reports, 1);
    EXPECT_GT(reported, 0);
    // The run grows by exactly the reported duration, so a second addition by the repeated call
    // would show here even if it sent no report.
    EXPECT_EQ(Run().SaveState().CurrentRunDuration, durationBefore + reported);
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Calendar);
}

// The card's effect finishes while the summon still holds the hand: the turn must not end under the
// minigame or the demon's entrance, and ends once the demon is in and the hand is back.
TEST_F(FightTest, TheTurnCannotEndWhileTheSummonHoldsTheHand)
{
    EnterFight();
    // Both cards are resolved with no frame between them, so the blow's effect and the summon
    // overlap.
    PlayWhenReady(Card("Jab", CardType::Attack, {{EffectType::Attack, 1}}));
    Targeting()->PlayCard(Card("Pose", CardType::Pose, {{EffectType::Summon_Attack, 0}}));
    ASSERT_FALSE(Hand()->gameObject()->activeSelf()) << "the summon hides the hand";
    // The effect must be seen to start before its end is awaited, since the next wait would
    // otherwise pass at once while nobody is animating yet.
    ASSERT_TRUE(StepUntil([this] { return TheEnemy()->IsAnimating(); })) << "the blow's effect plays";
    ASSERT_TRUE(StepUntil([this] { return !ThePlayer()->IsAnimating() && !TheEnemy()->IsAnimating(); }));
    ASSERT_FALSE(Hand()->gameObject()->activeSelf()) << "the minigame still runs";
    EXPECT_TRUE(Hand()->IsAnimationActive());
    EXPECT_FALSE(EndTurnButton()->enabled());
    // Tries both ways to end the turn: the pointer on the disabled button, and the player's own
    // handler, which the button's state does not guard. Two frames then give the loop time to
    // react.
    TapObject(CombatScene::EndTurnButtonName);
    ThePlayer()->EndTurnPressed();
    Frames(2);
    EXPECT_EQ(PhaseNow(), Phase::Play) << "the turn ended under the summon";

    ASSERT_TRUE(StepUntil([this] { return Hand()->gameObject()->activeSelf() && !Hand()->IsAnimationActive(); }, 30.f));
    EndTurn();
    // EndStep may already be over when EndTurn returns, and the wait would then miss it. Saw looks
    // it up among the phases noted so far.
    EXPECT_TRUE(StepUntilPhase(Phase::EndStep) || Saw(Phase::EndStep));
}

// Once a side has no health left the fight is decided: no card is played, paid or counted.
class DecidedFightTest : public FightTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DecidedFightTest, NoCardIsPlayedOnceASideHasNoHealth)
{
    const bool enemyFalls = GetParam();
    EnterFight();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    ASSERT_TRUE(StepUntil([this] { return !Hand()->IsAnimationActive() && Hand()->CardCount() > 0; }));
    // Taken just before the fall, these three are the things a played card would change: the count
    // of used cards, the mana and the hand.
    const int cardsUsed = Run().SaveState().TotalCardsUsed;
    const int mana = ThePlayer()->CurrentMana;
    const int inHand = Hand()->CardCount();
    // No frame runs between this damage and the two plays below, so the turn loop has had no
    // chance to leave Play. The refusal has to come from the health itself.
    if (enemyFalls)
        TheEnemy()->TakeDamage(999, EffectType::Recoil);
    else
        ThePlayer()->TakeDamage(999, EffectType::Recoil);
    // Covers both routes: a card released from the hand, and one given straight to the resolution
    // system. The frames afterwards let a delayed effect show up before the counts are compared.
    Hand()->PlayCard(Hand()->CardViews().front());
    Targeting()->PlayCard(Card("Cheap", CardType::Attack, {{EffectType::Attack, 1}}));
    Frames(3);
    EXPECT_EQ(Hand()->CardCount(), inHand);
    EXPECT_EQ(ThePlayer()->CurrentMana, mana);
    EXPECT_EQ(Run().SaveState().TotalCardsUsed, cardsUsed);
}

// The parameter says which side falls, and the two values give one test each.
INSTANTIATE_TEST_SUITE_P(FightTest, DecidedFightTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "EnemyFalls" : "PlayerFalls"); });
