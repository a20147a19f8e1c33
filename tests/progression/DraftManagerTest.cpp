// The card draft after a won fight, on the real combat scene: what is offered and when it can be
// taken, the choice joining the deck, the special rewards after the fourth fight, and the
// remove-card reward holding the fight open until the card is picked.
#include <algorithm>
#include <set>

#include "../combat/FightFixture.h"
#include "cards/Reward.h"
#include "engine/ui/UI.h"
#include "progression/DraftCard.h"

using namespace fight_test;
using Quorvane::Deck::Card::Reward;
using Quorvane::Progression::DraftCard;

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
    EXPECT_EQ(Run().AllPlayerCards().size(), deckBefore + 1);
    EXPECT_EQ(Run().SaveState().DraftedCards, (std::vector<std::uint64_t>{chosen->GetCustomHashcode()}));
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

    const size_t deck = Run().AllPlayerCards().size();
    Run().RemoveCardFromDeck(Run().AllPlayerCards().front());
    Seconds(2.f);
    EXPECT_FALSE(Run().RemovingCard);
    EXPECT_EQ(Run().AllPlayerCards().size(), deck - 1);
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Calendar);
}
