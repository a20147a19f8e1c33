// The card draft after a won fight, on the real combat scene: what is offered and when it can be
// taken, the enlarged view with its keyword pop-ups, the choice joining the deck, the special rewards
// after the fourth fight, and the remove-card reward holding the fight open until the player has
// picked the card in the deck viewer.
#include <algorithm>
#include <set>

#include "../combat/FightFixture.h"
#include "cards/Reward.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "hand/CardFormatter.h"
#include "hand/DisplayCard.h"
#include "hand/DisplayDeckManager.h"
#include "progression/DraftCard.h"
#include "progression/DraftManager.h"

using namespace fight_test;
using Quorvane::Deck::DisplayDeckManager;
using Quorvane::Deck::Card::Reward;
using Quorvane::Progression::DraftCard;
using Quorvane::Progression::DraftManager;

namespace {
const CardPtr Finisher = Card("Finisher", CardType::Attack, {{EffectType::Attack, 99}});
} // namespace

class DraftTest : public FightTest {
protected:
    // Wins the fight and steps until the draft is open; returns the real time it opened.
    double WinToTheDraft()
    {
        PlayWhenReady(Finisher);
        EXPECT_TRUE(StepUntil([this] { return Turns()->IsCardDraftActive(); }, 10.f));
        return engine::Time::RealTimeD();
    }
    DraftCard* Offer(int i)
    {
        return engine::FindObjectByName(CombatScene::DraftCardNames[i], true)->GetComponent<DraftCard>();
    }
    float PanelAlpha()
    {
        return engine::FindObjectByName("Draft Panel", true)->GetComponent<engine::CanvasGroup>()->alpha;
    }
    std::string Prompt()
    {
        return engine::FindObjectByName("Draft Prompt", true)->GetComponent<engine::Label>()->text;
    }
};

TEST_F(DraftTest, OffersThreePoolCardsTakenOnlyAfterTheDelayAndAddsTheChoice)
{
    EnterFight();
    const double opened = WinToTheDraft();
    EXPECT_EQ(Prompt(), "Choose A Card");
    std::set<const Quorvane::Deck::Card::CardScriptable*> offered;
    for (int i = 0; i < 3; ++i) {
        const CardPtr& card = Offer(i)->Card();
        ASSERT_NE(card, nullptr);
        const auto& pool = Run().CardDraftPool();
        EXPECT_NE(std::find(pool.begin(), pool.end(), card), pool.end()) << card->Name << " is not from the pool";
        offered.insert(card.get());
    }
    EXPECT_EQ(offered.size(), 3u) << "three different entries";

    // Invisible for 2.5 s, then fading in over 2 s; the buttons wait 3.5 s.
    ASSERT_TRUE(StepUntil([&] { return engine::Time::RealTimeD() - opened >= 2.4; }));
    EXPECT_FLOAT_EQ(PanelAlpha(), 0.f);
    ASSERT_TRUE(StepUntil([&] { return engine::Time::RealTimeD() - opened >= 3.4; }));
    EXPECT_GT(PanelAlpha(), 0.f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Offer(i)->CanSelect()) << i;
    TapObject(CombatScene::DraftCardNames[1]);
    EXPECT_FALSE(ObjectActive("Selected Card Panel")) << "a tap before the delay chooses nothing";
    ASSERT_TRUE(StepUntil([&] { return engine::Time::RealTimeD() - opened >= 3.6; }));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Offer(i)->CanSelect()) << i;

    const CardPtr chosen = Offer(1)->Card();
    const size_t deckBefore = Run().AllPlayerCards().size();
    TapObject(CombatScene::DraftCardNames[1]);
    ASSERT_TRUE(ObjectActive("Selected Card Panel"));
    Frames(2);
    TapObject(CombatScene::ConfirmCardButtonName);
    Seconds(2.f);
    // The very first run offers pose cards too; the first one brings the unsummon card with it.
    const bool pose = chosen->Type == Quorvane::Deck::Card::CardType::Pose;
    EXPECT_EQ(Run().AllPlayerCards().size(), deckBefore + (pose ? 2 : 1));
    EXPECT_EQ(pose ? Run().SaveState().PoseCards : Run().SaveState().DraftedCards,
              (std::vector<std::uint64_t>{chosen->GetCustomHashcode()}));
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Calendar);
    EXPECT_EQ(Run().SaveState().Day, 2);
}

TEST_F(DraftTest, AfterTheFourthFightTheRewardsAreOffered)
{
    EnterFight([](ProgressionSystem& run) { run.SaveState().Day = 4; });
    WinToTheDraft();
    EXPECT_EQ(Prompt(), "Choose A Special Reward");
    std::set<Reward> rewards;
    int health = -1;
    for (int i = 0; i < 3; ++i) {
        rewards.insert(Offer(i)->Card()->SpecialReward);
        if (Offer(i)->Card()->SpecialReward == Reward::Health) health = i;
    }
    EXPECT_EQ(rewards, (std::set<Reward>{Reward::Health, Reward::Mana, Reward::RemoveCard}));
    ASSERT_GE(health, 0);
    const int maxHealth = Run().SaveState().MaxHealth;
    Seconds(4.f);
    TapObject(CombatScene::DraftCardNames[health]);
    Frames(2);
    TapObject(CombatScene::ConfirmCardButtonName);
    Seconds(2.f);
    EXPECT_EQ(Run().SaveState().MaxHealth, maxHealth + 5);
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Calendar);
}

TEST_F(DraftTest, RemoveCardRewardHoldsTheFightUntilTheCardIsPicked)
{
    EnterFight([](ProgressionSystem& run) { run.SaveState().Day = 4; });
    WinToTheDraft();
    int remove = -1;
    for (int i = 0; i < 3; ++i)
        if (Offer(i)->Card()->SpecialReward == Reward::RemoveCard) remove = i;
    ASSERT_GE(remove, 0);
    Seconds(4.f);
    TapObject(CombatScene::DraftCardNames[remove]);
    Frames(2);
    TapObject(CombatScene::ConfirmCardButtonName);
    Seconds(3.f);
    EXPECT_FALSE(ObjectActive("Draft Panel")) << "the panel goes at once";
    EXPECT_TRUE(Run().RemovingCard);
    EXPECT_TRUE(Turns()->IsCardDraftActive()) << "the fight waits for the card to remove";
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Combat);

    // The player picks the card through the deck viewer, as a finger would: a card of the grid,
    // then the preview's remove button.
    auto* viewer = DisplayDeckManager::Instance.Get();
    ASSERT_TRUE(viewer->IsCardRemoval());
    EXPECT_EQ(viewer->Prompt()->text, "Remove A Card");
    ASSERT_TRUE(ObjectActive("Deck Grid"));
    const auto count = [this](const CardPtr& card) {
        const auto& deck = Run().AllPlayerCards();
        return std::count(deck.begin(), deck.end(), card);
    };
    const size_t deck = Run().AllPlayerCards().size();
    TapObject("Display Card");
    Frames(2);
    ASSERT_TRUE(ObjectActive("Remove Card Button"));
    const CardPtr picked = viewer->SelectedCard()->Card();
    ASSERT_NE(picked, nullptr);
    const auto copies = count(picked);
    Seconds(1.f);
    EXPECT_TRUE(Turns()->IsCardDraftActive()) << "looking at a card is not yet a choice";
    TapObject("Remove Card Button");
    Seconds(2.f);
    EXPECT_FALSE(Run().RemovingCard);
    EXPECT_FALSE(viewer->IsCardRemoval());
    EXPECT_EQ(Run().AllPlayerCards().size(), deck - 1);
    EXPECT_EQ(count(picked), copies - 1) << "the card taken out is the one the player picked";
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Calendar);
}

// The heading and the source of the offers by the day just won: cards after days 1 to 3, the three
// special rewards after day 4. A reward has no cost, so its card shows without the cost gem.
class DraftDayTest : public DraftTest, public ::testing::WithParamInterface<int> {};

TEST_P(DraftDayTest, HeadingAndOffersFollowTheDay)
{
    const int day = GetParam();
    EnterFight([day](ProgressionSystem& run) { run.SaveState().Day = day; });
    WinToTheDraft();
    const bool rewards = day == 4;
    EXPECT_EQ(Prompt(), rewards ? "Choose A Special Reward" : "Choose A Card");
    std::set<const Quorvane::Deck::Card::CardScriptable*> offered;
    for (int i = 0; i < 3; ++i) {
        const CardPtr& card = Offer(i)->Card();
        ASSERT_NE(card, nullptr);
        offered.insert(card.get());
        if (rewards) {
            EXPECT_NE(card->SpecialReward, Reward::None) << card->Name;
        } else {
            const auto& pool = Run().CardDraftPool();
            EXPECT_NE(std::find(pool.begin(), pool.end(), card), pool.end()) << card->Name << " is not from the pool";
        }
        // The offer shows the card in the real card view.
        auto* view = Offer(i)->Formatter();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Info(), card);
        EXPECT_EQ(view->DescriptionLabel()->text, view->GetDesc());
        engine::GameObject* gem = Offer(i)->gameObject()->Find("Cost Gem");
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(gem->activeSelf(), !rewards) << card->Name;
    }
    EXPECT_EQ(offered.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Draft, DraftDayTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Day" + std::to_string(info.param); });

// The offers wait 3.5 s of real time, however fast or slow the game's clock runs meanwhile.
class DraftTimeScaleTest : public DraftTest, public ::testing::WithParamInterface<float> {};

TEST_P(DraftTimeScaleTest, TheSelectionDelayIsRealTime)
{
    EnterFight();
    const double opened = WinToTheDraft();
    engine::Time::SetTimeScale(GetParam());
    ASSERT_TRUE(StepUntil([&] { return engine::Time::RealTimeD() - opened >= 3.4; }));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Offer(i)->CanSelect()) << i;
    ASSERT_TRUE(StepUntil([&] { return engine::Time::RealTimeD() - opened >= 3.6; }));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Offer(i)->CanSelect()) << i;
    engine::Time::SetTimeScale(1.f);
}

INSTANTIATE_TEST_SUITE_P(Draft, DraftTimeScaleTest, ::testing::Values(0.25f, 3.f),
                         [](const auto& info) { return info.param < 1 ? "SlowClock" : "FastClock"; });

// The chosen card is shown enlarged with one pop-up per keyword; closing the view removes them, and
// choosing again does not pile up a second set.
TEST_F(DraftTest, TheEnlargedViewExplainsTheKeywordsUntilItIsClosed)
{
    EnterFight();
    WinToTheDraft();
    Seconds(4.f);
    // An offer with two keywords (Attack has no glossary entry), through the draft's own call.
    const CardPtr keyworded =
        Card("Keyworded", CardType::Attack, {{EffectType::Attack, 5}, {EffectType::Weak, 1}, {EffectType::Block, 3}}, 1);
    Offer(0)->SetCard(keyworded, engine::FindObjectOfType<DraftManager>(true), 0.f);
    Frames(1);
    EXPECT_EQ(Offer(0)->Formatter()->NameLabel()->text, "Keyworded");
    ASSERT_EQ(Offer(0)->Formatter()->HoverList().size(), 2u);

    auto* enlarged = engine::FindObjectByName("Selected Card", true)->GetComponent<DraftCard>();
    auto popups = [enlarged] { return enlarged->Formatter()->HoverList(); };
    for (int round = 0; round < 2; ++round) {
        TapObject(CombatScene::DraftCardNames[0]);
        Frames(2); // the enlarged view's own start comes and goes
        ASSERT_TRUE(ObjectActive("Selected Card Panel")) << round;
        EXPECT_EQ(enlarged->Card(), keyworded);
        ASSERT_EQ(popups().size(), 2u) << round;
        for (const auto& popup : popups()) {
            ASSERT_TRUE(popup);
            EXPECT_TRUE(popup->activeInHierarchy()) << round;
        }
        const auto shown = popups();
        TapObject(CombatScene::DraftBackButtonName);
        Frames(1);
        EXPECT_FALSE(ObjectActive("Selected Card Panel")) << round;
        EXPECT_TRUE(popups().empty()) << round;
        for (const auto& popup : shown) EXPECT_FALSE(popup) << "a closed view's pop-ups are destroyed";
    }
    EXPECT_TRUE(Turns()->IsCardDraftActive()) << "closing the view chooses nothing";

    TapObject(CombatScene::DraftCardNames[0]);
    Frames(2);
    TapObject(CombatScene::ConfirmCardButtonName);
    Seconds(2.f);
    const auto& deck = Run().AllPlayerCards();
    EXPECT_NE(std::find(deck.begin(), deck.end(), keyworded), deck.end());
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Calendar);
}
