// The card view: its texts, frames, keyword pop-ups, cost colouring and order.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>

#include "HandFixture.h"
#include "combat_ui/HoverTooltip.h"
#include "engine/ui/UI.h"

using namespace hand_test;
using Quorvane::Combat::UI::HoverTooltip;

namespace {

// Builds a card that carries a reward and no effects, so its description has to come from the
// reward. The name is filled in so that a test can tell a hidden name label from an empty one.
// Passing Reward::None gives a reward card without a reward, which the frame lookup must refuse.
CardPtr Reward_(Reward reward)
{
    auto card = std::make_shared<CardScriptable>();
    card->Type = CardType::SpecialReward;
    card->SpecialReward = reward;
    card->Name = "Espresso";
    return card;
}

// Makes card views straight from the template, without a hand around them. A test calls Make and
// then drives the returned view, so what it checks comes from the view and the shared display
// alone.
class CardView : public EngineTest {
protected:
    // The order matters: the engine base first, then the test assets, then the card display, so
    // that the display is built with the test assets already in place.
    void SetUp() override
    {
        EngineTest::SetUp();
        UseTestAssets();
        HandBuilder::BuildCardDisplay(nullptr);
    }
    CardFormatter* Make(const CardPtr& card)
    {
        // The template is built once, on the first call, and shared by later tests in the same
        // process. Each call instantiates its own copy, so changing one view leaves the next
        // untouched.
        static const engine::Template card_ = HandBuilder::CardTemplate();
        auto* view = engine::Instantiate(card_)->GetComponent<CardFormatter>();
        view->Initialize(card);
        return view;
    }
    // Reads the view's own list in list order, whether or not the pop-ups are active. GroupOrder
    // reads the scene's children instead, so comparing both shows that list and layout agree.
    static std::vector<std::string> PopupTexts(const CardFormatter& view)
    {
        std::vector<std::string> texts;
        for (const auto& popup : view.HoverList())
            texts.push_back(popup->GetComponent<HoverTooltip>()->Text());
        return texts;
    }
    // The pop-ups in the order the group lays them out.
    static std::vector<std::string> GroupOrder(const CardFormatter& view)
    {
        std::vector<std::string> texts;
        // A destroyed pop-up stays a child until the frame ends, so those already marked for
        // destruction are left out.
        for (engine::GameObject* child : view.gameObject()->Find("Keyword Group")->transform().children())
            if (!child->IsPendingDestroy()) texts.push_back(child->GetComponent<HoverTooltip>()->Text());
        return texts;
    }
};

} // namespace

// Every description a card view writes, read back from the view for the summon it was formatted by.
TEST_F(CardView, DescriptionsWordForWord)
{
    struct Case {
        std::vector<CardEffect> effects;
        EffectType summon;
        int score;
        const char* expected;
    };
    // A matching demon adds the score: attack 6 at score 2 gives 8, block 3 at score 1 gives 4. An
    // opposed one takes away: attack 6 at score 0 gives 4, burn 2 at score 1 gives 1, delayed heal
    // 4 at score 2 gives 3. The result is not held at zero, so heal 1 at score 0 gives -1. Weak 2
    // at score 3 keeps its number yet takes the stronger colour, so the colour follows the match
    // and not the difference. Unaffected amounts are black.
    const Case cases[] = {
        {{{EffectType::Attack, 6}}, EffectType::None, 3, "Deal <color=black>6</color> damage"},
        {{{EffectType::Attack, 6}}, EffectType::Summon_Attack, 2, "Deal <b><color=#6B02F5ff>8</b></color> damage"},
        {{{EffectType::Attack, 6}}, EffectType::Summon_Status, 0, "Deal <b><color=#D4024Bff>4</b></color> damage"},
        {{{EffectType::Block, 3}, {EffectType::Burn, 2}},
         EffectType::Summon_Defense,
         1,
         "Gain <b><color=#6B02F5ff>4</b></color> <b>block</b> and Apply <b><color=#D4024Bff>1</b></color> <b>burn</b>"},
        {{{EffectType::DelayedHeal, 4}}, EffectType::Summon_Defense, 2, "Restore <b><color=#6B02F5ff>6</b></color> health next turn"},
        {{{EffectType::DelayedHeal, 4}},
         EffectType::Summon_Attack,
         2,
         "Restore <b><color=#D4024Bff>3</b></color> health next turn"},
        {{{EffectType::Summon_Defense, 0}}, EffectType::Summon_Attack, 1, "Summon the Lush demon"},
        {{{EffectType::Heal, 1}}, EffectType::Summon_Attack, 0, "Restore <b><color=#D4024Bff>-1</b></color> health"},
        {{{EffectType::Weak, 2}}, EffectType::Summon_Status, 3, "Apply <b><color=#6B02F5ff>2</b></color> <b>weak</b>"},
        {{{EffectType::Attack, 5}, {EffectType::Rinse, 2}, {EffectType::Spikes, 1}},
         EffectType::Summon_None,
         3,
         "Deal <color=black>5</color> damage and <b>Rinse</b> <color=black>2</color> from each status and Gain "
         "<color=black>1</color> <b>spikes</b>"},
        {{{EffectType::Summon_Status, 0}, {EffectType::Draw, 1}},
         EffectType::None,
         3,
         "Summon the Dye demon and Draw <color=black>1</color> card(s)"},
    };
    for (const Case& c : cases) {
        auto card = std::make_shared<CardScriptable>();
        // The type is the same for each case because the wording depends on the effects. It still
        // has to be set, since the frame lookup throws for CardType::None.
        card->Type = CardType::Attack;
        card->EffectList = c.effects;
        CardFormatter* view = Make(card);
        view->FormatBySummon(c.summon, c.score);
        // GetDesc gives the coloured text without the up and down marks; those appear in the
        // description label's text, so the two strings differ for a changed amount.
        EXPECT_EQ(view->GetDesc(), c.expected);
    }

    // A reward card needs no FormatBySummon: Initialize alone has already written the reward text
    // to the label.
    CardFormatter* reward = Make(Reward_(Reward::Mana));
    EXPECT_EQ(reward->DescriptionLabel()->text, "Increase maximum mana by 1");
    EXPECT_EQ(reward->GetRewardDesc(), "Increase maximum mana by 1");

    CardFormatter* plain = Make(MakeCard(CardType::Attack, {{EffectType::Attack, 2}}));
    EXPECT_THROW(plain->GetRewardDesc(), std::out_of_range) << "only reward cards have a reward text";
    try {
        // The card has one effect, so 0 is the last valid index. The try block is used in place of
        // EXPECT_THROW because the message is checked as well as the type.
        plain->GetDescAt(1);
        ADD_FAILURE() << "no effect at index 1";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "EffectList has no elements at request location");
    }
}

TEST_F(CardView, ACardWithoutEffectsOrRewardIsShownBlankNotBroken)
{
    // The error count is global to the log, so it is reset here to make the count of 1 below
    // belong to this card.
    engine::Log::ResetCounts();
    CardFormatter* view = nullptr;
    // The card has an empty effect list. The check is fatal because the view is dereferenced right
    // after it.
    ASSERT_NO_THROW(view = Make(MakeCard(CardType::Status, {}, 1, "Blank")));
    EXPECT_EQ(view->DescriptionLabel()->text, "");
    EXPECT_EQ(view->NameLabel()->text, "Blank");
    EXPECT_EQ(engine::Log::ErrorCount(), 1) << "the broken card is reported";
    // Asking for the description directly still throws. Initialize differs: it logs one error,
    // leaves the label empty and lets the rest of the card show.
    EXPECT_THROW(view->GetDesc(), std::out_of_range);
}

TEST_F(CardView, TheKeywordPopupRefusesPlaceholders)
{
    CardFormatter* view = Make(MakeCard(CardType::Defense, {{EffectType::Weak, 1}}));
    // Weak has a glossary entry, so the view holds exactly this kind of pop-up at index 0.
    HoverTooltip* popup = view->HoverList().at(0)->GetComponent<HoverTooltip>();
    EXPECT_EQ(popup->Text(), "<b>Weak:</b> Deal 20% less damage");
    // Heal has no glossary entry, so its string is a placeholder. UpdateTooltipText reports the
    // refusal by returning false and keeps the previous text.
    EXPECT_FALSE(popup->UpdateTooltipText(HoverTooltip::GetStringByEffectType(EffectType::Heal)));
    EXPECT_EQ(popup->Text(), "<b>Weak:</b> Deal 20% less damage") << "a refused text changes nothing";
    EXPECT_FALSE(popup->UpdateTooltipText("DEV"));
    // The text shown to the player says Frail although the effect is called Vulnerable, so a
    // search for one name will not find the other.
    EXPECT_TRUE(popup->UpdateTooltipText(HoverTooltip::GetStringByEffectType(EffectType::Vulnerable)));
    EXPECT_EQ(popup->Text(), "<b>Frail:</b> Take 20% more damage from attacks");
}

// One pop-up per effect with a glossary entry, listed last effect first; they show only on hover.
TEST_F(CardView, PopupsFollowTheEffectsBackwards)
{
    CardFormatter* view =
        Make(MakeCard(CardType::Attack, {{EffectType::Attack, 5}, {EffectType::Weak, 1}, {EffectType::Block, 3}}));
    Frames(1); // the refused pop-up (Attack) is gone at the end of the frame
    // Attack has no entry and drops out; Weak and Block remain and come out reversed, Block before
    // Weak.
    const std::vector<std::string> expected{"<b>Block X:</b> Generate X guard at the end of turn",
                                            "<b>Weak:</b> Deal 20% less damage"};
    EXPECT_EQ(PopupTexts(*view), expected);
    EXPECT_EQ(GroupOrder(*view), expected);
    for (const auto& popup : view->HoverList()) EXPECT_FALSE(popup->activeSelf());
    // DisplayEffects switches the existing pop-ups on or off and does not build them, so the list
    // stays the same through both calls.
    view->DisplayEffects(true);
    for (const auto& popup : view->HoverList()) EXPECT_TRUE(popup->activeSelf());
    view->DisplayEffects(false);
    for (const auto& popup : view->HoverList()) EXPECT_FALSE(popup->activeSelf());

    // Two effects of one kind give two pop-ups; a second Initialize keeps the first ones.
    CardFormatter* twice = Make(MakeCard(CardType::Status, {{EffectType::Burn, 1}, {EffectType::Burn, 2}}));
    EXPECT_EQ(twice->HoverList().size(), 2u);
    // Initialize appends to the list: the two Burn pop-ups plus one for Spikes make 3. A caller
    // that reuses a view for another card must call ClearTooltips first.
    twice->Initialize(MakeCard(CardType::Status, {{EffectType::Spikes, 1}}));
    EXPECT_EQ(twice->HoverList().size(), 3u);
    // The list is empty at once, but the objects leave the group at the end of the frame, hence
    // the frame step before counting children.
    twice->ClearTooltips();
    EXPECT_TRUE(twice->HoverList().empty());
    Frames(1);
    EXPECT_EQ(twice->gameObject()->Find("Keyword Group")->transform().childCount(), 0);
}

// The parts are hidden by disabling the components, so the checks read enabled() and not whether
// the objects are active. The card does have a name, which shows that the label is switched off
// and not merely blank.
TEST_F(CardView, RewardCardsShowOnlyTheirPictureAndText)
{
    CardFormatter* view = Make(Reward_(Reward::RemoveCard));
    EXPECT_FALSE(view->Background()->enabled());
    EXPECT_FALSE(view->CostLabel()->enabled());
    EXPECT_FALSE(view->NameLabel()->enabled());
    EXPECT_TRUE(view->Picture()->enabled());
    EXPECT_EQ(view->DescriptionLabel()->text, "Remove 1 card");
    EXPECT_TRUE(view->HoverList().empty());
}

TEST_F(CardView, FramesByKindAndDemon)
{
    auto* util = CardDisplayUtil::Instance.Get();
    ASSERT_NE(util, nullptr);
    // The first effect matters for a Pose, where it names the demon and so picks the frame. For
    // the other kinds here the type decides and the effect is just a plausible one.
    struct Case {
        CardType type;
        EffectType first;
        const char* frame;
    };
    const Case cases[] = {
        {CardType::Attack, EffectType::Attack, "svg/ui/card_attack.svg"},
        {CardType::Defense, EffectType::Block, "svg/ui/card_defense.svg"},
        {CardType::Status, EffectType::Burn, "svg/ui/card_status.svg"},
        {CardType::Pose, EffectType::Summon_Attack, "svg/ui/card_pose_style.svg"},
        {CardType::Pose, EffectType::Summon_Defense, "svg/ui/card_pose_lush.svg"},
        {CardType::Pose, EffectType::Summon_Status, "svg/ui/card_pose_dye.svg"},
        {CardType::Pose, EffectType::Summon_None, "svg/ui/card_pose_none.svg"},
    };
    for (const Case& c : cases) {
        CardFormatter* view = Make(MakeCard(c.type, {{c.first, 1}}));
        // Fatal, because the sprite is dereferenced on the next line.
        ASSERT_NE(view->Background()->sprite, nullptr) << c.frame;
        EXPECT_EQ(view->Background()->sprite->Path, c.frame);
    }
    // Null is the valid answer for a reward card, meaning no frame. Cards whose frame cannot be
    // decided throw instead, so callers must handle both outcomes.
    EXPECT_EQ(util->BackgroundFromCardType(*Reward_(Reward::Health)), nullptr);

    // These types have no frame even though the card has a usable effect.
    for (CardType bad : {CardType::None, CardType::Ancient})
        EXPECT_THROW(util->BackgroundFromCardType(*MakeCard(bad, {{EffectType::Attack, 1}})), std::out_of_range);
    // A Pose fails both when its first effect summons no demon and when it has no effect at all; a
    // reward card fails when its reward is None.
    EXPECT_THROW(util->BackgroundFromCardType(*MakeCard(CardType::Pose, {{EffectType::Draw, 1}})), std::out_of_range);
    EXPECT_THROW(util->BackgroundFromCardType(*MakeCard(CardType::Pose, {})), std::out_of_range);
    EXPECT_THROW(util->BackgroundFromCardType(*Reward_(Reward::None)), std::out_of_range);
    try {
        // The loop above already requires the throw for Ancient; this call looks at the message,
        // which must name the Type as the cause.
        util->BackgroundFromCardType(*MakeCard(CardType::Ancient, {}));
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Type"), std::string::npos) << e.what();
    }

    EXPECT_EQ(util->PoseFromEffectType(EffectType::Summon_Status)->Path, "svg/poses/dye.svg");
    EXPECT_EQ(util->PoseFromEffectType(EffectType::Summon_None)->Path, "svg/poses/none.svg");
    // Just the summon effects have a pose picture, so an ordinary effect is refused with an
    // exception and not a null sprite.
    EXPECT_THROW(util->PoseFromEffectType(EffectType::Attack), std::out_of_range);

    // A second holder leaves the first in place.
    engine::Ref<CardDisplayUtil> second = engine::GameObject::Create("Another Display")->AddComponent<CardDisplayUtil>();
    // The extra object is destroyed at the end of the frame. The Ref then reads as false, where a
    // raw pointer would be left dangling.
    Frames(1);
    EXPECT_EQ(CardDisplayUtil::Instance.Get(), util);
    EXPECT_FALSE(second) << "it removed its own object";
}

TEST_F(CardView, CostColouringAndSummonFormattingAreIndependent)
{
    // Cost 2, with one effect that Summon_Attack changes and one that it leaves alone.
    CardFormatter* view = Make(MakeCard(CardType::Attack, {{EffectType::Attack, 6}, {EffectType::Weak, 1}}, 2));
    const engine::Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, halfDark{0.5f, 0.5f, 0.5f, 1};
    view->UpdateManaDisplay(2);
    EXPECT_EQ(view->Mana, 2);
    EXPECT_EQ(view->CostLabel()->color, white) << "exactly enough mana is affordable";
    EXPECT_EQ(view->Background()->color, white);
    EXPECT_EQ(view->Picture()->color, white);
    // With 1 mana against a cost of 2 the cost turns red and frame and picture are halved in
    // brightness, with alpha kept at 1. The cost text itself does not change.
    view->UpdateManaDisplay(1);
    EXPECT_EQ(view->CostLabel()->color, red);
    EXPECT_EQ(view->Background()->color, halfDark);
    EXPECT_EQ(view->Picture()->color, halfDark);
    EXPECT_EQ(view->CostLabel()->text, "2");

    // Attack 6 at score 2 becomes 8 with the up mark, while weak 1 stays black because this demon
    // does not affect it. Formatting must neither repaint the cost nor rebuild the pop-ups, of
    // which there is one, for Weak.
    view->FormatBySummon(EffectType::Summon_Attack, 2);
    EXPECT_EQ(view->DescriptionLabel()->text,
              "Deal <b><color=#6B02F5ff>8\xE2\x96\xB2</b></color> damage and Apply <color=black>1</color> <b>weak</b>");
    EXPECT_EQ(view->CostLabel()->color, red) << "the cost colour stays";
    EXPECT_EQ(view->HoverList().size(), 1u) << "and so do the pop-ups";
}

// What a card shows: its text, with every amount the demon changes marked by a shape as well as its
// colour (up for stronger, down for weaker), and the same mark on the badge of its main amount.
TEST_F(CardView, TheCardMarksWhatTheDemonChangesWithAShapeAsWellAsAColour)
{
    // Inside the text the mark follows the number directly and sits within its colour and bold
    // tags.
    const std::string up = "\xE2\x96\xB2", down = "\xE2\x96\xBC";
    struct Case {
        std::vector<CardEffect> effects;
        EffectType summon;
        std::string shown, badgeMark;
    };
    // The score is 1 throughout, so a change is one step: 6 becomes 7 or 5, block 3 becomes 4 and
    // burn 2 becomes 1. The badge takes its mark from the first effect, so later changes in a list
    // do not reach it.
    const Case cases[] = {
        {{{EffectType::Attack, 6}}, EffectType::None, "Deal <color=black>6</color> damage", ""},
        {{{EffectType::Attack, 6}}, EffectType::Summon_Attack, "Deal <b><color=#6B02F5ff>7" + up + "</b></color> damage",
         up},
        {{{EffectType::Attack, 6}}, EffectType::Summon_Status, "Deal <b><color=#D4024Bff>5" + down + "</b></color> damage",
         down},
        {{{EffectType::Draw, 1}, {EffectType::Block, 3}, {EffectType::Burn, 2}},
         EffectType::Summon_Defense,
         "Draw <color=black>1</color> card(s) and Gain <b><color=#6B02F5ff>4" + up +
             "</b></color> <b>block</b> and Apply <b><color=#D4024Bff>1" + down + "</b></color> <b>burn</b>",
         ""}, // the badge shows the draw, which no demon changes
        {{{EffectType::Summon_Defense, 0}}, EffectType::Summon_Attack, "Summon the Lush demon", ""},
    };
    for (const Case& c : cases) {
        auto card = std::make_shared<CardScriptable>();
        card->Type = CardType::Attack;
        card->EffectList = c.effects;
        CardFormatter* view = Make(card);
        view->FormatBySummon(c.summon, 1);
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(view->DescriptionLabel()->text, c.shown);
        // The label exists even for a card without a mark; an unmarked badge is hidden by
        // deactivating it, not by removing it.
        ASSERT_NE(view->AmountMarkLabel(), nullptr);
        EXPECT_EQ(view->AmountMarkLabel()->text, c.badgeMark);
        EXPECT_EQ(view->AmountMarkLabel()->gameObject()->activeInHierarchy(), !c.badgeMark.empty())
            << "the mark's badge shows with a mark only";
    }
}

// The stronger attack sorts first: 6 against 4 compares below zero. A null view or an empty
// std::any counts as coming before a real one, giving 1, while an object of the wrong kind throws.
TEST_F(CardView, ViewsSortByTheirCards)
{
    CardFormatter* big = Make(MakeCard(CardType::Attack, {{EffectType::Attack, 6}}));
    CardFormatter* small = Make(MakeCard(CardType::Attack, {{EffectType::Attack, 4}}));
    EXPECT_LT(big->CompareTo(small), 0);
    EXPECT_GT(small->CompareTo(std::any(big)), 0);
    // The casts here and below choose between the overloads for a view, a scene object and a
    // std::any.
    EXPECT_EQ(big->CompareTo(static_cast<const CardFormatter*>(nullptr)), 1);
    EXPECT_EQ(big->CompareTo(std::any()), 1);
    try {
        big->CompareTo(static_cast<const engine::Object*>(big->gameObject()));
        ADD_FAILURE() << "a scene object is not a card view";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Object is not a Card");
    }
    EXPECT_THROW(big->CompareTo(std::any(std::string("card"))), std::invalid_argument);
}
