// The fight's widgets as the combat scene builds them: badges, floating numbers, the health bar,
// the mana gauge and the pop-ups, driven directly and stepped on the virtual clock.
#include <cmath>
#include <string>
#include <vector>

#include "../combat/FightFixture.h"
#include "combat_ui/ATooltip.h"
#include "combat_ui/EnemyIndicatorTooltip.h"
#include "../support/ReducedMotion.h"
#include "combat_ui/FloatingChangeLabel.h"
#include "combat_ui/GuardUI.h"
#include "combat_ui/HealthUI.h"
#include "combat_ui/HoverTooltip.h"
#include "combat_ui/ManaUI.h"
#include "combat_ui/StatusUI.h"
#include "combat_ui/SummonIndicatorTooltip.h"
#include "combat_ui/TextValueChanger.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace {

using namespace fight_test;
using Quorvane::FloatingChangeLabel;
using Quorvane::Combat::CharacterSystem::GuardUI;
using Quorvane::Combat::CharacterSystem::HealthUI;
using Quorvane::Combat::CharacterSystem::ManaUI;
using Quorvane::Combat::CharacterSystem::StatusUI;
using Quorvane::Combat::UI::EnemyIndicatorTooltip;
using Quorvane::Combat::UI::EnemyIntent;
using Quorvane::Combat::UI::HoverTooltip;

class WidgetsTest : public FightTest {
protected:
    void SetUp() override
    {
        FightTest::SetUp();
        EnterFight();
        ASSERT_TRUE(StepUntilPhase(Phase::Play));
        Seconds(3.f); // every pop and float of the fight's start is over
    }
    template <class T> T* Widget(const std::string& name)
    {
        engine::GameObject* g = engine::FindObjectByName(name, true);
        return g ? g->GetComponent<T>() : nullptr;
    }
    GuardUI* Guard() { return Widget<GuardUI>("Player Guard"); }
    StatusUI* Statuses() { return Widget<StatusUI>("Enemy Statuses"); }
    // The texts floating from one number right now.
    std::vector<std::string> Floating(const std::string& from)
    {
        std::vector<std::string> out;
        for (auto* l : FloatingChangeLabel::Live())
            if (l->Source == from) out.push_back(l->Text()->text);
        return out;
    }
    std::string LabelText(const std::string& name)
    {
        auto* l = Widget<engine::Label>(name);
        return l ? l->text : std::string("<none>");
    }
    HoverTooltip* Popup()
    {
        auto* g = engine::FindObjectByName(CombatScene::TooltipName, true);
        return g ? g->GetComponent<HoverTooltip>() : nullptr;
    }
    // A finger (or, with `finger` false, the mouse) on the named widget's centre.
    void Touch(engine::Input::Event::Kind kind, const std::string& name, bool finger = true)
    {
        engine::GameObject* g = engine::FindObjectByName(name);
        ASSERT_NE(g, nullptr) << name;
        const engine::Vec2 at = g->transform().rect()->ScreenCenter();
        engine::Input::Push({engine::Input::Event::Kind::Move, at, engine::PointerButton::Left, finger});
        engine::Input::Push({kind, at, engine::PointerButton::Left, finger});
        Frames(2);
    }
    // A quick tap of a finger on an empty corner of the screen.
    void TapElsewhere()
    {
        for (auto kind : {engine::Input::Event::Kind::Down, engine::Input::Event::Kind::Up})
            engine::Input::Push({kind, {5, 5}, engine::PointerButton::Left, true});
        Frames(2);
    }
};

// One guard change, then what the badge and its number do over the next seconds.
TEST_F(WidgetsTest, GuardBadgePopsFloatsAndHidesOnlyWhileTheGuardStaysBroken)
{
    struct Row {
        const char* what;
        int from, to;
        int comeBack; // set again 1 s after `to` (0: not)
        std::vector<std::string> floats;
        bool shownAfter;
    };
    const Row rows[] = {
        {"a rise pops the badge again and floats the whole new guard", 5, 8, 0, {"+8"}, true},
        {"a broken guard floats the loss and hides", 5, 0, 0, {"-5"}, false},
        {"the same value does nothing", 5, 5, 0, {}, true},
        {"a guard back within the delay keeps its badge", 5, 0, 3, {"-5", "+3"}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GuardUI* guard = Guard();
        guard->UpdateDefense(r.from);
        Seconds(4.5f); // the first float is gone
        ASSERT_TRUE(Floating("Player Guard Number").empty());
        guard->UpdateDefense(r.to);
        Frames(1);
        if (r.comeBack) {
            Seconds(1.f);
            guard->UpdateDefense(r.comeBack);
            Frames(1);
        }
        EXPECT_EQ(Floating("Player Guard Number"), r.floats);
        Seconds(2.5f); // past the 1.5 s delay and the 0.5 s shrink
        EXPECT_EQ(guard->Indicator().IsShown(), r.shownAfter);
        EXPECT_EQ(guard->Indicator().Value(), r.comeBack ? r.comeBack : r.to);
        if (!r.shownAfter) {
            // The number goes with its badge; the floating "-5" does not.
            EXPECT_FALSE(guard->Indicator().ValueText->IsActive());
            EXPECT_EQ(Floating("Player Guard Number"), r.floats);
        }
        guard->UpdateDefense(0);
        Seconds(4.5f);
    }
}

TEST_F(WidgetsTest, StatusBadgePopsGlowsAndKeepsHiddenZerosHidden)
{
    StatusUI* row = Statuses();
    const int burn = StatusUI::SlotOf(EffectType::Burn);
    const auto& badge = row->Indicator(burn);
    const std::string number = "Enemy Status Number " + std::to_string(burn);

    // A hidden badge given 0 or less (a drawback on a small status) floats nothing and stays hidden.
    row->SetStatus(EffectType::Burn, -1);
    Seconds(3.f);
    EXPECT_FALSE(badge.IsShown());
    EXPECT_TRUE(Floating(number).empty());

    // 0 -> 2 pops in and floats +2.
    row->SetStatus(EffectType::Burn, 2);
    Frames(1);
    EXPECT_TRUE(badge.IsShown());
    EXPECT_EQ(Floating(number), std::vector<std::string>{"+2"});
    Seconds(4.5f);

    // 2 -> 1 while showing: the glow pulses three times and -1 floats.
    engine::Image* glow = badge.BackgroundGlow.Get();
    row->SetStatus(EffectType::Burn, 1);
    EXPECT_EQ(Floating(number), std::vector<std::string>{"-1"});
    int pulses = 0;
    bool lit = false;
    for (int i = 0; i < 60 * 5; ++i) {
        Frames(1);
        const bool now = glow->color.a > 0.9f;
        if (now && !lit) ++pulses;
        lit = now;
    }
    EXPECT_EQ(pulses, 3);
    EXPECT_EQ(glow->color.a, 0.f) << "the glow ends clear";

    // Ticks to 0 and comes back at once (the end step, then the enemy's re-apply): the badge stays.
    row->SetStatus(EffectType::Burn, 0);
    Frames(1);
    row->SetStatus(EffectType::Burn, 2);
    Seconds(3.f);
    EXPECT_TRUE(badge.IsShown());
    EXPECT_EQ(badge.Value(), 2);
    EXPECT_TRUE(badge.ValueText->IsActive());

    // To 0 for good: it hides 2 s later, after its shrink.
    row->SetStatus(EffectType::Burn, 0);
    Seconds(1.9f);
    EXPECT_TRUE(badge.IsShown());
    Seconds(0.7f);
    EXPECT_FALSE(badge.IsShown());
}

// With reduced motion a badge does not spring in or shrink out: it is whole at once, and it goes
// when the shrink would have ended.
TEST_F(WidgetsTest, WithReducedMotionABadgeIsThereAtOnceAndGoesOnTime)
{
    TurnOnReducedMotion();
    StatusUI* row = Statuses();
    const auto& badge = row->Indicator(StatusUI::SlotOf(EffectType::Burn));
    row->SetStatus(EffectType::Burn, 2);
    Frames(1);
    ASSERT_TRUE(badge.IsShown());
    EXPECT_EQ(badge.StatusIndicator->transform().localScale.x, 1.f);
    row->SetStatus(EffectType::Burn, 0);
    Seconds(StatusUI::HideDelay + 0.4f);
    EXPECT_TRUE(badge.IsShown());
    EXPECT_EQ(badge.StatusIndicator->transform().localScale.x, 1.f) << "no shrinking";
    Seconds(0.2f);
    EXPECT_FALSE(badge.IsShown());
}

TEST_F(WidgetsTest, AFloatingNumberRisesWobblesAndFadesThenGoes)
{
    Guard()->UpdateDefense(7);
    Frames(1);
    auto live = FloatingChangeLabel::Live();
    ASSERT_EQ(live.size(), 1u);
    engine::Ref<FloatingChangeLabel> label = live.front();
    float lowest = 0, highest = 0, widest = 0;
    std::vector<float> alpha;
    for (int i = 1; i <= 4 * 60 + 10 && label; ++i) {
        Frames(1);
        if (!label) break;
        const auto offset = label->Offset();
        lowest = std::min(lowest, offset.y);
        highest = std::max(highest, offset.y);
        widest = std::max(widest, std::fabs(offset.x));
        if (i % 30 == 0) alpha.push_back(label->Text()->color.a);
    }
    EXPECT_FALSE(label) << "destroyed after twice the float time";
    EXPECT_GE(lowest, 0.f);
    EXPECT_GT(highest, 80.f) << "it rises (and the wobble does not undo the rise)";
    EXPECT_GT(widest, 5.f) << "it wobbles";
    ASSERT_GE(alpha.size(), 7u);
    EXPECT_GT(alpha[0], 0.9f) << "fully there after 0.5 s";
    EXPECT_LT(alpha[6], alpha[2]) << "and fading by 3.5 s";
}

TEST_F(WidgetsTest, WithReducedMotionAFloatingNumberFadesWhereItAppeared)
{
    TurnOnReducedMotion();
    ASSERT_TRUE(Quorvane::Core::Accessibility::ReducedMotion());
    Guard()->UpdateDefense(7);
    Frames(1);
    auto live = FloatingChangeLabel::Live();
    ASSERT_EQ(live.size(), 1u);
    engine::Ref<FloatingChangeLabel> label = live.front();
    std::vector<float> alpha;
    int frames = 0;
    for (; frames <= 4 * 60 + 10 && label; ++frames) {
        EXPECT_EQ(label->Offset(), engine::Vec2(0, 0)) << "frame " << frames;
        EXPECT_EQ(label->Tilt(), 0.f);
        if (frames % 30 == 0) alpha.push_back(label->Text()->color.a);
        Frames(1);
    }
    EXPECT_FALSE(label) << "destroyed after twice the float time, as a moving one";
    EXPECT_GE(frames, 4 * 60 - 2);
    ASSERT_GE(alpha.size(), 7u);
    EXPECT_GT(alpha[1], 0.9f);
    EXPECT_LT(alpha[6], alpha[2]) << "it fades";
}

TEST_F(WidgetsTest, HealthShowsItsNumberFloatsTheChangeAndTheBarGlides)
{
    auto* bar = Widget<HealthUI>("Player Health Bar");
    bar->SetMaxValue(20);
    bar->UpdateHealth(25, false);
    EXPECT_EQ(bar->Value(), 20);
    EXPECT_EQ(LabelText("Player Health Text"), "20");

    bar->UpdateHealth(14, true);
    EXPECT_EQ(LabelText("Player Health Text"), "14");
    EXPECT_EQ(Floating("Player Health Text"), std::vector<std::string>{"-6"});
    Frames(1);
    EXPECT_GT(bar->DisplayedValue(), 14.f) << "the bar glides";
    Seconds(4.f);
    EXPECT_EQ(bar->DisplayedValue(), 14.f) << "and snaps onto its target";
}

// A burst of mana changes and refusals less than a shake apart; once the last shake is over the
// gauge stands exactly as it stood before.
TEST_F(WidgetsTest, TheManaGaugeComesBackToRestAfterABurstOfShakes)
{
    auto* gauge = Widget<ManaUI>("Mana Body");
    engine::Transform& t = gauge->transform();
    const float rotation = t.localRotation;
    const engine::Vec3 scale = t.localScale;
    for (int i = 0; i < 8; ++i) {
        if (i % 3 == 2)
            gauge->IndicateNotEnoughMana();
        else
            gauge->UpdateMana(3, i % 4);
        Seconds(0.2f);
    }
    Seconds(1.5f);
    EXPECT_EQ(t.localRotation, rotation);
    EXPECT_EQ(t.localScale.x, scale.x);
    EXPECT_EQ(t.localScale.y, scale.y);
    // Only the bob moves it now: straight up and down about its place, by at most its height.
    const engine::Vec2 at = t.rect()->anchoredPosition;
    EXPECT_EQ(at.x, 0.f);
    EXPECT_LE(std::fabs(at.y), 6.f);
}

TEST_F(WidgetsTest, TheManaFillsRiseSmoothlyAndSpentManaDropsWhileTheTrailDrains)
{
    auto* gauge = Widget<ManaUI>("Mana Body");
    auto* fill = Widget<engine::Image>("Mana Fill");
    auto* follow = Widget<engine::Image>("Mana Follow Fill");
    gauge->UpdateMana(3, 3);
    Seconds(1.5f);

    gauge->UpdateMana(3, 0);
    EXPECT_EQ(fill->fillAmount, 0.f) << "spent mana goes at once";
    Seconds(0.3f);
    EXPECT_GT(follow->fillAmount, 0.f) << "the trail drains behind it";
    Seconds(1.f);
    EXPECT_EQ(follow->fillAmount, 0.f);

    gauge->UpdateMana(3, 1);
    Seconds(1.5f);
    gauge->UpdateMana(3, 3);
    Seconds(0.3f);
    EXPECT_LT(fill->fillAmount, 1.f) << "a refill rises smoothly";
    Seconds(1.f);
    EXPECT_EQ(fill->fillAmount, 1.f);
    EXPECT_EQ(follow->fillAmount, 1.f);

    engine::Log::ResetCounts();
    gauge->UpdateMana(3, 5);
    EXPECT_TRUE(engine::Log::Contains("Attempting to set mana amount 5 is more than 3"));
    EXPECT_EQ(LabelText("Mana Number"), "5");
    Seconds(1.5f);
    EXPECT_EQ(fill->fillAmount, 1.f);
}

TEST_F(WidgetsTest, EveryRefusalRestartsTheGlowFromFullColourAndItsStartSize)
{
    auto* gauge = Widget<ManaUI>("Mana Body");
    auto* glow = Widget<engine::Image>("Mana Glow");
    EXPECT_EQ(glow->color.a, 0.f) << "clear at rest";
    gauge->IndicateNotEnoughMana();
    const float full = glow->color.a;
    EXPECT_GT(full, 0.5f);
    const float startScale = glow->transform().localScale.x;
    Seconds(0.6f);
    EXPECT_LT(glow->color.a, full);
    EXPECT_NE(glow->transform().localScale.x, startScale);
    gauge->IndicateNotEnoughMana();
    EXPECT_EQ(glow->color.a, full);
    EXPECT_EQ(glow->transform().localScale.x, startScale);
    Seconds(1.2f);
    EXPECT_EQ(glow->color.a, 0.f);
}

// The intent of every kind of action: the class, the number on the icon and the pop-up's words
// after a touch on the icon.
TEST_F(WidgetsTest, EveryIntentHasItsNumberAndItsWordsOnTouch)
{
    using E = EffectType;
    struct Row {
        std::vector<CardEffect> effects;
        EnemyIntent intent;
        int attack; // the Part's indicator amount
        int shown;  // the icon's number
        const char* words;
    };
    const Row rows[] = {
        {{{E::Attack, 6}}, EnemyIntent::Attack, 6, 6, "This enemy will fiercely attack you on their turn\nNext: hits you for 6."},
        {{{E::Attack, 5}, {E::Block, 3}}, EnemyIntent::AttackDefense, 5, 5, nullptr},
        {{{E::Attack, 4}, {E::Burn, 2}, {E::Block, 2}}, EnemyIntent::AttackStatus, 4, 4, nullptr},
        {{{E::Block, 8}, {E::Attack, 3}}, EnemyIntent::DefenseAttack, 3, 3, nullptr},
        {{{E::Block, 8}, {E::Attack, 3}, {E::Weak, 3}}, EnemyIntent::DefenseStatus, 3, 3, nullptr},
        {{{E::Heal, 5}}, EnemyIntent::Defense, 0, 5, "This enemy will steadfastly defend on their turn\nNext: heals 5."},
        {{{E::Weak, 2}, {E::Burn, 2}}, EnemyIntent::Status, 0, 2, nullptr},
        {{{E::Burn, 3}, {E::Attack, 1}}, EnemyIntent::StatusAttack, 1, 1, nullptr},
        {{{E::Burn, 3}, {E::Attack, 1}, {E::Rinse, 1}}, EnemyIntent::StatusDefense, 1, 1, nullptr},
        {{{E::Attack, 3}, {E::Block, 3}}, EnemyIntent::AttackDefense, 3, 3, nullptr},
        {{{E::Attack, 3}, {E::Burn, 3}}, EnemyIntent::AttackStatus, 3, 3, nullptr},
        {{{E::Block, 3}, {E::Burn, 3}}, EnemyIntent::DefenseStatus, 0, 3, nullptr},
        {{{E::Draw, 2}}, EnemyIntent::AttackDefense, 0, 2, nullptr},
        {{{E::Attack, 2}, {E::Attack, 4}}, EnemyIntent::Attack, 4, 4, nullptr},
        {{{E::Spikes, 3}}, EnemyIntent::Status, 0, 3,
         "This enemy will apply some intense status on their turn\nNext: grows 3 spikes."},
        {{{E::Paralysis, 1}}, EnemyIntent::Status, 0, 1, nullptr},
    };
    auto* intent = Widget<EnemyIndicatorTooltip>("Enemy Intent");
    for (const Row& r : rows) {
        auto card = std::make_shared<CardScriptable>();
        card->Type = CardType::Attack;
        card->EffectList = r.effects;
        SCOPED_TRACE(r.words ? r.words : "a row");
        intent->UpdateIndicator(card);
        EXPECT_EQ(intent->Intent(), r.intent);
        EXPECT_EQ(intent->IndicatorAmount(), r.attack);
        EXPECT_EQ(intent->ShownAmount(), r.shown);
        EXPECT_EQ(ObjectActive("Enemy Intent Number"), r.shown != 0);
        Touch(engine::Input::Event::Kind::Down, "Enemy Intent");
        ASSERT_TRUE(Popup()->IsShown());
        const std::string words = Popup()->Text();
        EXPECT_EQ(words.substr(0, words.find('\n')), intent->IntentDescription());
        if (r.words) EXPECT_EQ(words, r.words);
        Touch(engine::Input::Event::Kind::Up, "Enemy Intent");
        EXPECT_TRUE(Popup()->IsShown()) << "a tap's text stays to be read";
        TapElsewhere();
        EXPECT_FALSE(Popup()->IsShown()) << "the next touch puts it away";
    }
}

TEST_F(WidgetsTest, BadgesAndTheDemonExplainThemselvesWhileTheFingerStays)
{
    // Every status badge shows its glossary line.
    StatusUI* row = Statuses();
    for (int slot = 0; slot < StatusUI::SlotCount; ++slot) {
        const EffectType kind = StatusUI::KindOf(slot);
        SCOPED_TRACE(slot);
        row->SetStatus(kind, 2);
        Seconds(0.6f);
        Touch(engine::Input::Event::Kind::Down, "Enemy Status Icon " + std::to_string(slot));
        EXPECT_TRUE(Popup()->IsShown());
        EXPECT_EQ(Popup()->Text(), HoverTooltip::GetStringByEffectType(kind));
        Touch(engine::Input::Event::Kind::Up, "Enemy Status Icon " + std::to_string(slot));
        EXPECT_TRUE(Popup()->IsShown());
        TapElsewhere();
        EXPECT_FALSE(Popup()->IsShown());
    }

    Guard()->UpdateDefense(4);
    Seconds(0.6f);
    Touch(engine::Input::Event::Kind::Down, "Player Guard Icon");
    EXPECT_EQ(Popup()->Text(), "<b>Guard X:</b> Prevent the next X damage taken this turn");
    // Sliding off the badge hides it too.
    engine::Input::Push({engine::Input::Event::Kind::Move, {5, 5}, engine::PointerButton::Left, true});
    Frames(2);
    EXPECT_FALSE(Popup()->IsShown());
    engine::Input::Push({engine::Input::Event::Kind::Up, {5, 5}, engine::PointerButton::Left, true});
    Frames(1);
    EXPECT_FALSE(Popup()->IsShown()) << "a finger that slid off and lifted elsewhere brings nothing back";

    // The demon's icon: what it raises and lowers.
    struct Row {
        EffectType summon;
        int buff, nerf;
        const char* text;
    };
    const Row demons[] = {
        {EffectType::Summon_Attack, 2, -1, "Increases Attack by 2. Decrease Defense by 1."},
        {EffectType::Summon_Status, 1, -2, "Increases Status by 1. Decrease Attack by 2."},
        {EffectType::Summon_Defense, 1, -1, "Increases Defense by 1. Decrease Status by 1."},
        {EffectType::Summon_None, 0, 0, "On your way to a fabulous slay!"},
    };
    auto* icon = Widget<engine::Image>("Player Summon");
    icon->SetEnabled(true);
    Frames(1); // drawn, so the finger finds it
    for (const Row& d : demons) {
        Widget<HealthUI>("Player Health Bar")->UpdatePlayerIndicatorTooltip(d.summon, d.buff, d.nerf);
        Touch(engine::Input::Event::Kind::Down, "Player Summon");
        EXPECT_EQ(Popup()->Text(), d.text);
        Touch(engine::Input::Event::Kind::Up, "Player Summon");
        TapElsewhere();
    }
}

// A phone's player taps first: the text a tap showed outstays the lifted finger for a moment, and
// goes at once on the next touch elsewhere (above). A mouse shows it for as long as it rests there.
TEST_F(WidgetsTest, ATappedWidgetsTextStaysAMomentAndAMouseKeepsItWhileItRests)
{
    Guard()->UpdateDefense(4);
    Seconds(0.6f);
    Touch(engine::Input::Event::Kind::Down, "Player Guard Icon");
    Touch(engine::Input::Event::Kind::Up, "Player Guard Icon");
    Seconds(Quorvane::Combat::UI::ATooltip::LingerSeconds - 0.5f);
    EXPECT_TRUE(Popup()->IsShown()) << "still there to be read";
    Seconds(0.6f);
    EXPECT_FALSE(Popup()->IsShown()) << "gone on its own";

    // Tapped twice: the second tap shows it afresh and starts its own moment.
    Touch(engine::Input::Event::Kind::Down, "Player Guard Icon");
    Touch(engine::Input::Event::Kind::Up, "Player Guard Icon");
    Seconds(Quorvane::Combat::UI::ATooltip::LingerSeconds - 0.5f);
    Touch(engine::Input::Event::Kind::Down, "Player Guard Icon");
    Touch(engine::Input::Event::Kind::Up, "Player Guard Icon");
    Seconds(1.f);
    EXPECT_TRUE(Popup()->IsShown());
    TapElsewhere();

    // The mouse: a click leaves the text while the pointer rests; leaving takes it.
    Touch(engine::Input::Event::Kind::Down, "Player Guard Icon", false);
    Touch(engine::Input::Event::Kind::Up, "Player Guard Icon", false);
    Seconds(Quorvane::Combat::UI::ATooltip::LingerSeconds + 1.f);
    EXPECT_TRUE(Popup()->IsShown());
    engine::Input::Push({engine::Input::Event::Kind::Move, {5, 5}});
    Frames(2);
    EXPECT_FALSE(Popup()->IsShown());
}

} // namespace
