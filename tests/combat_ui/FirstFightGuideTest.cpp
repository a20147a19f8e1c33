// The first fight's guide on the real scenes: its hints in order, each answered by a tap or by doing
// what it says, each shown once for good; the bot's own way through them is covered by its run test.
#include "../menu/MenusFixture.h"
#include "combat/TurnSystem.h"
#include "combat/characters/Player.h"
#include "combat_ui/FirstFightGuide.h"
#include "hand/HandManager.h"
#include "progression/HintsShown.h"
#include "scenes/CombatScene.h"

using Guide = Quorvane::Combat::UI::FirstFightGuide;
using Quorvane::Progression::HintsShown;
using Quorvane::Progression::SaveManager;

namespace {

class FirstFightGuideTest : public MenusTest {
protected:
    Guide* TheGuide() { return Guide::Instance.Get(); }
    std::string BubbleText() { return Object(Guide::BubbleName)->GetComponentInChildren<engine::Label>()->text; }
    bool WaitForHint(Guide::Hint hint)
    {
        return StepUntil([&] { return TheGuide() && TheGuide()->Showing() == hint; }, 8.f);
    }
};

TEST_F(FirstFightGuideTest, HintsComeOneAfterAnotherAndEachIsStoredAsItShows)
{
    BootAndSettle();
    OpenCalendarOnDay(1);
    OpenFight();
    ASSERT_TRUE(WaitForHint(Guide::Hint::PlayCard));
    EXPECT_EQ(BubbleText(), Guide::PlayCardHint);
    EXPECT_TRUE(Shown("Guide Play Line"));
    EXPECT_TRUE(SaveManager::LoadFromSave<HintsShown>().PlayCard) << "stored the moment it shows";
    EXPECT_FALSE(SaveManager::LoadFromSave<HintsShown>().Intent);

    TapObject(Guide::BubbleName);
    EXPECT_FALSE(Shown(Guide::BubbleName));
    EXPECT_FALSE(Shown("Guide Play Line"));
    ASSERT_TRUE(WaitForHint(Guide::Hint::Intent));
    EXPECT_EQ(BubbleText(), Guide::IntentHint);
    // Tapping the intent, as the hint says, answers it.
    TapObject("Enemy Intent");
    Frames(2);
    EXPECT_EQ(TheGuide()->Showing(), Guide::Hint::None) << "the intent's words were read";
    ASSERT_TRUE(WaitForHint(Guide::Hint::EndTurn));
    EXPECT_EQ(BubbleText(), Guide::EndTurnHint);

    // Ending the turn answers the last one; the hand was never held back by the hints.
    TapObject(Quorvane::Scenes::CombatScene::EndTurnButtonName);
    auto* turns = engine::FindObjectOfType<Quorvane::Combat::TurnSystem>();
    ASSERT_TRUE(StepUntil([&] { return turns->Phase() != Quorvane::Combat::TurnSystem::TurnPhase::Play; }, 2.f))
        << "End Turn took the tap with the hint showing";
    Frames(2);
    EXPECT_EQ(TheGuide()->Showing(), Guide::Hint::None);
    const HintsShown seen = SaveManager::LoadFromSave<HintsShown>();
    EXPECT_TRUE(seen.PlayCard && seen.Intent && seen.EndTurn);
    EXPECT_FALSE(seen.Rune) << "no rune traced yet";
}

TEST_F(FirstFightGuideTest, HintsSeenBeforeDoNotComeBack)
{
    HintsShown seen;
    seen.PlayCard = true;
    seen.Intent = true;
    SaveManager::Save(seen);
    BootAndSettle();
    OpenCalendarOnDay(1);
    OpenFight();
    ASSERT_TRUE(WaitForHint(Guide::Hint::EndTurn)) << "the first hint not yet seen";
    TapObject(Guide::BubbleName);
    Seconds(3.f);
    EXPECT_EQ(TheGuide()->Showing(), Guide::Hint::None);
    EXPECT_FALSE(Shown(Guide::BubbleName));
}

} // namespace
