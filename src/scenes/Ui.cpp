/*
 * Makes the UI objects the scenes are built from: a function creates an object, adds and sets its
 * components, and returns the part a caller goes on to change. Sprite paths go through Sprite, so
 * an empty path gives an image without a picture. Plain images have raycastTarget switched off to
 * let presses through, while a button's image keeps its default.
 */
#include "scenes/Ui.h"

#include <algorithm>

#include "audio/ButtonSFX.h"

namespace Quorvane::Scenes {

using namespace engine;

SpritePtr Sprite(const std::string& path) { return path.empty() ? nullptr : Sprites::Load(path); }

GameObject* MakeCanvas(const std::string& name, int sortingOrder, GameObject* parent)
{
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>();
    auto* c = g->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return g;
}

GameObject* MakeImage(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 anchor, Vec2 pos,
                      Vec2 size, Color color)
{
    GameObject* g = CreateUIObject(name, parent, anchor, anchor, pos, size);
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprite(sprite);
    img->color = color;
    img->raycastTarget = false;
    return g;
}

GameObject* MakeFullImage(const std::string& name, GameObject* parent, const std::string& sprite, Color color)
{
    // Anchors at opposite corners with zero offset and size make the image fit its parent exactly
    // and follow when that changes size.
    GameObject* g = CreateUIObject(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprite(sprite);
    img->color = color;
    img->raycastTarget = false;
    return g;
}

Label* MakeLabel(const std::string& name, GameObject* parent, const std::string& text, Vec2 anchor, Vec2 pos, Vec2 size,
                 float fontSize, Color color, bool bold, TextAnchor align)
{
    GameObject* g = CreateUIObject(name, parent, anchor, anchor, pos, size);
    auto* l = g->AddComponent<Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    l->bold = bold;
    l->alignment = align;
    return l;
}

Button* MakeButton(const std::string& name, GameObject* parent, const std::string& text, Vec2 anchor, Vec2 pos,
                   Vec2 size, std::function<void()> onClick, float fontSize)
{
    GameObject* g = CreateUIObject(name, parent, anchor, anchor, pos, size);
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprite("svg/ui/button.svg");
    auto* b = g->AddComponent<Button>();
    b->targetGraphic = img;
    // An empty function is not added, so a caller may attach its listener later.
    if (onClick) b->AddListener(std::move(onClick));
    g->AddComponent<ButtonSFX>(); // every button clicks; the deck and draft buttons change the kind
    // The text keeps clear of the pill's round ends, where a large text size would touch the outline.
    const float sideRoom = std::max(30.f, 0.5f * size.y);
    // A 400 by 120 button gives up max(30, 60) = 60 units of width, so its label box is 340 by
    // 100. A button must be higher than 20 for any text box to remain.
    auto* l = MakeLabel(name + " Label", g, text, {0.5f, 0.5f}, {0, 4}, {size.x - sideRoom, size.y - 20}, fontSize,
                        Palette::Ink, true);
    l->bestFit = true;
    return b;
}

} // namespace Quorvane::Scenes
