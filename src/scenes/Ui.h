// Small builders for the screens: canvases, panels, labels and buttons in the game's look.
#pragma once
#include <functional>
#include <string>

#include "engine/render/TextureCache.h"
#include "engine/ui/UI.h"

namespace Quorvane::Scenes {

// The components are the hex bytes divided by 255, rounded to three places: Ink's 3b is 59, and 59
// / 255 = 0.231. Change a number and its hex note together. The colours are opaque; WithAlpha
// gives a see-through variant.
struct Palette {
    static constexpr engine::Color Ink{0.231f, 0.122f, 0.169f, 1.f};      // #3b1f2b outlines and text
    static constexpr engine::Color Cream{1.f, 0.953f, 0.886f, 1.f};       // #fff3e2 panels
    static constexpr engine::Color Apricot{0.969f, 0.698f, 0.404f, 1.f};  // #f7b267 buttons
    static constexpr engine::Color Coral{0.949f, 0.361f, 0.329f, 1.f};    // #f25c54
    static constexpr engine::Color Mint{0.624f, 0.847f, 0.796f, 1.f};     // #9fd8cb
    static constexpr engine::Color Plum{0.478f, 0.180f, 0.231f, 1.f};     // #7a2e3b
};

// Gives null for an empty path, so an image can be made with a colour and no picture.
engine::SpritePtr Sprite(const std::string& path);

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder, engine::GameObject* parent = nullptr);
// pos is measured from anchor, a point given as a share of the parent: {0.5, 1} is the middle of
// its top edge. The image doesn't catch presses unless the caller sets raycastTarget.
engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                              engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                              engine::Color color = engine::Color::White());
// An image stretched over its whole parent.
engine::GameObject* MakeFullImage(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                                  engine::Color color = engine::Color::White());
engine::Label* MakeLabel(const std::string& name, engine::GameObject* parent, const std::string& text,
                         engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, float fontSize,
                         engine::Color color = Palette::Ink, bool bold = false,
                         engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// onClick may be empty. The text is a child label with bestFit on, so fontSize is not a promise:
// the text is fitted to the button.
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& text,
                           engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, std::function<void()> onClick,
                           float fontSize = 44.f);

} // namespace Quorvane::Scenes
