/*
 * Keeps an integer in step with the label that shows it, and launches a pair of small labels for a
 * change made while that label is enabled. Value compares the new number with the stored one,
 * Float finds the layer and the starting point, and Spawn builds each label and hands it to
 * FloatingChangeLabel. Awake has to run first, or the first change is measured from 0 instead of
 * the number in the label.
 */
#include "combat_ui/TextValueChanger.h"

#include <cerrno>
#include <cstdlib>

#include "combat_ui/FloatingChangeLabel.h"
#include "engine/ui/UI.h"

namespace Quorvane {

namespace {
// Only a whole label that is an integer counts ("12", "-3"); "12 / 20" or "" do not.
bool ParseInt(const std::string& text, int& out)
{
    if (text.empty()) return false;
    // strtol reports overflow through errno and does not clear it on success, so a stale error
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The end pointer must have moved and must stand on the terminator: "12 / 20" stops at the
    // space and fails. The INT32 bounds matter where long is 64 bits wide.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

struct Palette {
    static constexpr engine::Color Shadow{0.231f, 0.122f, 0.169f, 0.85f}; // the game's ink
};
constexpr engine::Vec2 ShadowOffset{2.5f, -2.5f};

void DefaultFloatingLabel(engine::GameObject& g)
{
    g.AddComponent<engine::RectTransform>();
    auto* label = g.AddComponent<engine::Label>();
    label->bold = true;
    label->wrap = false;
}
} // namespace

void TextValueChanger::Awake()
{
    int parsed = 0;
    if (ParseInt(_links.Number->text, parsed))
        _value = parsed;
    else
        SetValueWithoutFloating(0);
}

std::string TextValueChanger::ChangeText(int difference)
{
    // A positive change gets its sign written; a negative one carries its own.
    return (difference > 0 ? "+" : "") + std::to_string(difference);
}

void TextValueChanger::Value(int value)
{
    // The difference needs the old _value, so this comes before the store: going from 5 to 0
    // floats "-5". With the label off, the number changes silently.
    if (IsActive() && value != _value) Float(value - _value);
    SetValueWithoutFloating(value);
}

void TextValueChanger::SetValueWithoutFloating(int value)
{
    _value = value;
    _links.Number->text = std::to_string(value);
}

bool TextValueChanger::IsActive() const
{
    return _links.Number->enabled();
}

void TextValueChanger::IsActive(bool active)
{
    _links.Number->SetEnabled(active);
}

void TextValueChanger::Float(int difference)
{
    engine::Label* source = _links.Number.Get();
    engine::GameObject* layer = _links.FloatLayer.Get();
    if (!layer) layer = source->transform().parent();
    // With neither a wired layer nor a parent nothing floats, but Value still stores and shows the
    // number.
    if (!layer) return;

    // At the number's place in the layer, at the number's size.
    const engine::Vec3 world = source->transform().position();
    // The layer can have another origin or scale than the number's parent, so the position goes
    // through world space into the layer's own.
    const engine::Vec2 start = layer->transform().InverseTransformPoint({world.x, world.y});
    // The shadow first, so it is drawn behind: a badge's pale colour would not read on its own.
    Spawn(layer, start + ShadowOffset, Palette::Shadow, difference, true);
    Spawn(layer, start, _links.Color, difference, false);
}

void TextValueChanger::Spawn(engine::GameObject* layer, engine::Vec2 start, engine::Color color, int difference,
                             bool shadow)
{
    engine::Label* source = _links.Number.Get();
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the function ends.
    const engine::Template& prefab =
        _links.FloatingText ? _links.FloatingText : engine::Template{"Floating Change", DefaultFloatingLabel};
    engine::GameObject* g = engine::Instantiate(prefab, layer);
    auto* label = g->GetComponent<engine::Label>();
    if (!label) label = g->AddComponent<engine::Label>();
    g->name = shadow ? "Floating Change Shadow" : "Floating Change";
    g->transform().localScale = source->transform().localScale;
    if (auto* rect = g->transform().rect()) {
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        // Twice the number's width at the same height: a 40 by 20 number gets an 80 by 20 floating
        // label.
        if (auto* from = source->transform().rect()) rect->sizeDelta = {from->sizeDelta.x * 2.f, from->sizeDelta.y};
    }
    label->fontSize = source->fontSize;
    label->color = color;
    label->text = ChangeText(difference);
    label->raycastTarget = false;
    auto* floating = g->AddComponent<FloatingChangeLabel>();
    floating->Source = source->gameObject()->name;
    floating->IsShadow = shadow;
    floating->Launch(start, _floatTime, _links.FloatDistance, _links.Wobble);
}

} // namespace Quorvane
