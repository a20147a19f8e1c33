// The fight's value widgets follow the rules' events: each shows what its own combatant's rules
// hold once they have acted, and nothing another combatant does. The rules run without them (the
// rules fixture builds none); the widgets here are bare ones, added beside the rules and wired only
// to the side they show, with a second combatant of the same kind acting next to them.
#include <gtest/gtest.h>

#include "../combat/CombatFixture.h"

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

} // namespace
