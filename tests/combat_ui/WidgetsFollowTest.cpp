// The fight's value widgets follow the rules' events: each shows what its own combatant's rules
// hold once they have acted, and nothing another combatant does. The rules run without them (the
// rules fixture builds none); the widgets here are bare ones, added beside the rules and wired only
// to the side they show, with a second combatant of the same kind acting next to them.
#include <gtest/gtest.h>

#include "../combat/CombatFixture.h"
#include "combat_ui/EnemyIndicatorTooltip.h"
#include "combat_ui/SummonIndicatorTooltip.h"

using namespace combat_test;

namespace {

class WidgetsFollow : public CombatRulesTest {
protected:
    // Built as the scene builds them: wired before they wake.
    template <class F> void Build(F&& build)
    {
        engine::Instantiate(engine::Template{"Widgets", [&](engine::GameObject& r) { build(r); }});
    }
    template <class W> static W* Add(engine::GameObject& r, const char* name)
    {
        return engine::GameObject::Create(name, &r)->AddComponent<W>();
    }
    // A player beside the fight's own, with the same hand (her summon re-colours it).
    Player* OtherPlayer()
    {
        auto* other = engine::GameObject::Create("Other Player")->AddComponent<Player>();
        other->Wire({.Hand = hand});
        return other;
    }
};

TEST_F(WidgetsFollow, TheGaugeShowsItsPlayersManaAfterEachChangeAndFlashesAtHerRefusal)
{
    ManaUI* gauge = nullptr;
    engine::Image* glow = nullptr;
    Build([&](engine::GameObject& r) {
        gauge = Add<ManaUI>(r, "Gauge");
        glow = engine::GameObject::Create("Glow", gauge->gameObject())->AddComponent<engine::Image>();
        glow->color = engine::Color(1, 1, 1, 0.8f);
        gauge->Wire({.Who = player.self, .Glow = glow});
    });
    Player* other = OtherPlayer();
    other->RestoreMana(5, 6);
    other->ReduceMana(2);
    other->IndicateNotEnoughMana();
    EXPECT_EQ(gauge->ShownMaxMana(), 0) << "another player's mana";
    EXPECT_EQ(glow->color.a, 0.f) << "another player's refusal";

    // The mana left after paying, not the price (which the spending event also tells).
    targeting->PlayCard(MakeCard(CardType::Attack, {{EffectType::Attack, 1}}, 1));
    EXPECT_EQ(player.self->CurrentMana, 2);
    EXPECT_EQ(gauge->ShownMana(), 2);
    EXPECT_EQ(gauge->ShownMaxMana(), 3);
    player.self->RestoreMana(1, 4);
    EXPECT_EQ(gauge->ShownMana(), 1);
    EXPECT_EQ(gauge->ShownMaxMana(), 4);

    targeting->PlayCardWithInsufficientMana(MakeCard(CardType::Attack, {{EffectType::Attack, 9}}, 4));
    EXPECT_FLOAT_EQ(glow->color.a, 0.8f) << "the refusal flashes the gauge";
    EXPECT_EQ(gauge->ShownMana(), 1) << "a refusal spends nothing";
}

TEST_F(WidgetsFollow, TheStatusRowShowsItsCombatantsTableAfterEachChange)
{
    StatusUI* row = nullptr;
    Build([&](engine::GameObject& r) {
        row = Add<StatusUI>(r, "Row");
        row->Wire({.Who = enemy.self});
    });
    player.self->ApplyStatus(EffectType::Burn, 2);
    EXPECT_EQ(row->ShownStatus(EffectType::Burn), 0) << "the player's burn";

    // The amount after the status took it, not the amount added (which the landing event tells).
    enemy.self->ApplyStatus(EffectType::Burn, 2);
    enemy.self->ApplyStatus(EffectType::Burn, 1);
    EXPECT_EQ(row->ShownStatus(EffectType::Burn), 3);
    enemy.self->Rinse(1);
    EXPECT_EQ(row->ShownStatus(EffectType::Burn), 2);
    enemy.self->ApplyStatus(EffectType::Weak, 1);
    enemy.self->TickUpkeep(); // the enemy's weak wears off at its upkeep
    EXPECT_EQ(StatusAmount(*enemy.self, EffectType::Weak), 0);
    EXPECT_EQ(row->ShownStatus(EffectType::Weak), 0);
    EXPECT_EQ(row->ShownStatus(EffectType::Burn), StatusAmount(*enemy.self, EffectType::Burn));

    // A stored turn's table replaces the shown one.
    enemy.self->RestoreState(EnemyHealth, EnemyHealth, 0, false, {{EffectType::Spikes, 4}});
    EXPECT_EQ(row->ShownStatus(EffectType::Burn), 0);
    EXPECT_EQ(row->ShownStatus(EffectType::Spikes), 4);
}

// The icon beside each bar, and the pop-up it explains itself in, tell the enemy's coming action
// and the player's demon.
TEST_F(WidgetsFollow, TheIconsShowTheEnemysComingActionAndThePlayersDemon)
{
    HealthUI* enemyBar = nullptr;
    HealthUI* playerBar = nullptr;
    engine::Image* intent = nullptr;
    engine::Image* demon = nullptr;
    Quorvane::Combat::UI::EnemyIndicatorTooltip* intentText = nullptr;
    Build([&](engine::GameObject& r) {
        intent = Add<engine::Image>(r, "Intent");
        intent->SetEnabled(false);
        intentText = intent->gameObject()->AddComponent<Quorvane::Combat::UI::EnemyIndicatorTooltip>();
        intentText->Wire({Add<engine::Label>(*intent->gameObject(), "Intent Number")});
        enemyBar = Add<HealthUI>(r, "Enemy Bar");
        enemyBar->Wire({.Who = enemy.self, .EnemyIndicator = intentText, .Icon = intent});
        demon = Add<engine::Image>(r, "Demon");
        demon->SetEnabled(false);
        playerBar = Add<HealthUI>(r, "Player Bar");
        playerBar->Wire({.Who = player.self,
                         .SummonIndicator = demon->gameObject()->AddComponent<Quorvane::Combat::UI::SummonIndicatorTooltip>(),
                         .Icon = demon});
    });
    auto action = [](int attack) {
        auto card = std::make_shared<CardScriptable>();
        card->EffectList = {{EffectType::Attack, attack}};
        card->Image = std::make_shared<engine::Sprite>();
        return CardPtr(card);
    };
    const CardPtr first = action(6), second = action(2);

    auto* other = engine::GameObject::Create("Other Enemy")->AddComponent<Enemy>();
    other->SetActions({action(9)});
    other->ShowIntent();
    EXPECT_FALSE(intent->enabled()) << "another enemy's intent";
    EXPECT_EQ(enemyBar->EnemyIntent(), nullptr);

    // Shown at the upkeep; the enemy's turn moves its cycle on, and the icon keeps the action it
    // performs until the next upkeep tells the new one.
    enemy.self->SetActions({first, second});
    enemy.self->OnUpkeep([] {});
    EXPECT_TRUE(intent->enabled());
    EXPECT_EQ(intent->sprite, first->Image);
    EXPECT_EQ(enemyBar->EnemyIntent(), first);
    EXPECT_EQ(intentText->ShownAmount(), 6);
    enemy.self->OnEnemyTurn([] {});
    EXPECT_EQ(enemyBar->EnemyIntent(), first);
    enemy.self->OnUpkeep([] {});
    EXPECT_EQ(intent->sprite, second->Image);
    EXPECT_EQ(intentText->ShownAmount(), 2);
    EXPECT_FALSE(demon->enabled()) << "the enemy's intent on the player's icon";

    const auto statusIcon = std::make_shared<engine::Sprite>(), noneIcon = std::make_shared<engine::Sprite>();
    player.self->SetMinigameScore(0);
    player.self->ChangeSummon(EffectType::Summon_Status, statusIcon);
    EXPECT_TRUE(demon->enabled());
    EXPECT_EQ(demon->sprite, statusIcon);
    EXPECT_EQ(playerBar->ShownSummon(), EffectType::Summon_Status);
    EXPECT_EQ(playerBar->ShownSummonBuff(), player.self->SummonBenefit());
    EXPECT_EQ(playerBar->ShownSummonNerf(), player.self->SummonDrawback());
    EXPECT_EQ(enemyBar->ShownSummon(), EffectType::None) << "the player's demon on the enemy's bar";

    OtherPlayer()->ChangeSummon(EffectType::Summon_Attack, noneIcon);
    EXPECT_EQ(playerBar->ShownSummon(), EffectType::Summon_Status) << "another player's demon";
    EXPECT_EQ(demon->sprite, statusIcon);

    // A dismissed demon leaves its icon up, showing the no-demon picture and no gifts.
    player.self->ChangeSummon(EffectType::Summon_None, noneIcon);
    EXPECT_TRUE(demon->enabled());
    EXPECT_EQ(demon->sprite, noneIcon);
    EXPECT_EQ(playerBar->ShownSummon(), EffectType::Summon_None);
    EXPECT_EQ(playerBar->ShownSummonBuff(), 0);
    EXPECT_EQ(playerBar->ShownSummonNerf(), 0);
}

TEST_F(WidgetsFollow, TheNameOverTheClientsBarIsItsDefinitionsAndStandsUntilHidden)
{
    HealthUI* bar = nullptr;
    engine::Label* name = nullptr;
    Build([&](engine::GameObject& r) {
        name = engine::CreateUIObject("Name", &r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20})->AddComponent<engine::Label>();
        bar = Add<HealthUI>(r, "Enemy Bar");
        bar->Wire({.Who = enemy.self, .Name = name});
    });
    auto client = [](const char* called) {
        auto definition = std::make_shared<Quorvane::Combat::CharacterSystem::EnemyScriptable>();
        definition->Name = called;
        definition->EnemyLevels = {{.StartingHealth = 10, .EnemyTurns = {MakeCard(CardType::Attack, {{EffectType::Attack, 1}})}}};
        return Quorvane::Combat::CharacterSystem::EnemyPtr(definition);
    };
    auto* other = engine::GameObject::Create("Other Enemy")->AddComponent<Enemy>();
    other->SetEnemy(client("Other Client"));
    EXPECT_EQ(name->text, "") << "another client's name";

    enemy.self->SetEnemy(client("Miss Test"));
    EXPECT_EQ(name->text, "Miss Test");
    ASSERT_NE(bar->NameRect(), nullptr);
    other->ShowName(false);
    EXPECT_NE(bar->NameRect(), nullptr) << "another client's name went";
    enemy.self->ShowName(false);
    EXPECT_FALSE(name->gameObject()->activeSelf());
    EXPECT_EQ(bar->NameRect(), nullptr) << "a hidden name stands nowhere";
    enemy.self->ShowName(true);
    EXPECT_NE(bar->NameRect(), nullptr);
}

} // namespace
