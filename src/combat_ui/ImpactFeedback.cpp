#include "combat_ui/ImpactFeedback.h"

#include <algorithm>
#include <string>

#include "combat/characters/Character.h"
#include "combat_ui/FloatingChangeLabel.h"
#include "combat_ui/TextValueChanger.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

using CharacterSystem::CombatantChange;
using Quorvane::Deck::Card::EffectType;

namespace {
constexpr engine::Color FlashTint{1.f, 0.42f, 0.42f, 1.f};
constexpr engine::Color DamageColor{0.86f, 0.12f, 0.16f, 1.f};
constexpr engine::Color GuardColor{0.2f, 0.45f, 0.85f, 1.f};
constexpr engine::Color HealColor{0.15f, 0.62f, 0.3f, 1.f};

// The pictures a flash tints: the figure and its hair, not the chair it sits in.
std::vector<engine::SpriteRenderer*> Flashable(engine::GameObject& who)
{
    std::vector<engine::SpriteRenderer*> out;
    for (auto* sr : who.GetComponentsInChildren<engine::SpriteRenderer>())
        if (sr->gameObject()->name.rfind("Chair", 0) != 0) out.push_back(sr);
    return out;
}
} // namespace

void ImpactFeedback::OnEnable()
{
    engine::Ref<ImpactFeedback> self = this;
    _subscription = CharacterSystem::CombatantEvents::Subscribe([self](const CombatantChange& change) {
        if (auto* me = self.Get()) me->OnChange(change);
    });
}

void ImpactFeedback::OnDisable()
{
    CharacterSystem::CombatantEvents::Unsubscribe(_subscription);
    _subscription = 0;
    if (_stopping) engine::Time::SetTimeScale(1.f);
    _stopping = false;
}

void ImpactFeedback::OnChange(const CombatantChange& change)
{
    using Kind = CombatantChange::Kind;
    // Only what health and guard show floats; a broken guard is told again as the damage it lets through.
    if (!change.Who || !isActiveAndEnabled()) return;
    if (change.What != Kind::Damage && change.What != Kind::Guard && change.What != Kind::Heal) return;
    if (change.What == Kind::Damage && change.Amount > 0) {
        StartRoutine(Flash(change.Who->gameObject()));
        // A blow pauses the action; the slow ticks of a burn do not.
        if (change.Cause == EffectType::Attack) StartRoutine(HitStop());
    }
    FloatNumber(change);
}

engine::Routine ImpactFeedback::Flash(engine::Ref<engine::GameObject> target)
{
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
    std::vector<engine::Color> rest;
    if (auto* who = target.Get())
        for (auto* sr : Flashable(*who)) {
            sprites.emplace_back(sr);
            rest.push_back(sr->color);
            // Only the hue: the fades of an entrance or exit own the alpha.
            sr->color = {rest.back().r * FlashTint.r, rest.back().g * FlashTint.g, rest.back().b * FlashTint.b,
                         sr->color.a};
        }
    co_await engine::WaitForSecondsRealtime(FlashSeconds);
    for (size_t i = 0; i < sprites.size(); ++i)
        if (auto* sr = sprites[i].Get()) sr->color = {rest[i].r, rest[i].g, rest[i].b, sr->color.a};
}

engine::Routine ImpactFeedback::HitStop()
{
    // Overlapping blows extend one stop rather than stacking.
    _stopUntil = std::max(_stopUntil, engine::Time::RealTimeD() + HitStopSeconds);
    if (_stopping) co_return;
    _stopping = true;
    engine::Time::SetTimeScale(0.f);
    while (engine::Time::RealTimeD() < _stopUntil) co_await engine::NextFrame{};
    engine::Time::SetTimeScale(1.f);
    _stopping = false;
}

void ImpactFeedback::FloatNumber(const CombatantChange& change)
{
    engine::GameObject* layer = _links.NumberLayer.Get();
    if (change.Amount <= 0) return;
    engine::Color color = DamageColor;
    std::string text = "-" + std::to_string(change.Amount);
    if (change.What == CombatantChange::Kind::Guard) {
        color = GuardColor;
        text = "+" + std::to_string(change.Amount);
    } else if (change.What == CombatantChange::Kind::Heal) {
        // Health and guard both rise with a "+": the heart tells healing apart without its colour.
        color = HealColor;
        text = "+" + std::to_string(change.Amount) + "\xE2\x99\xA5"; // ♥
    }
    engine::GameObject* g = engine::GameObject::Create("Impact Number", layer);
    auto* rect = g->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {320, 130};
    auto* label = g->AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = _numberFont;
    label->bold = true;
    label->wrap = false;
    label->color = color;
    label->raycastTarget = false;
    // A little to either side, so two numbers in a row stay apart.
    const engine::Vec3 at = change.Who->transform().position();
    const engine::Vec2 start = layer->transform().InverseTransformPoint(
        {at.x + engine::LookRandom::Range(-0.35f, 0.35f), at.y + _numberHeight});
    auto* floating = g->AddComponent<FloatingChangeLabel>();
    floating->Source = change.Who->gameObject()->name;
    floating->Launch(start, NumberFloatTime, _numberRise, _numberWobble);
}

} // namespace Quorvane::Combat::UI
