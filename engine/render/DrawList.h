// What a frame draws, back to front, in screen pixels (origin bottom-left). It is built only when
// something reads it (the device, a raycast, the dump, a test): a headless run draws nothing and
// mostly taps nothing, and building it was half of such a frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

namespace engine {

class GameObject;
class Label;

struct ColoredVertex {
    Vec2 position; // screen pixels, bottom-left origin
    Color color;
    Vec2 uv{0, 0}; // into the item's sprite, when it has one
};

struct DrawItem {
    enum class Kind { Sprite, Rect, Text, Geometry } kind = Kind::Rect;
    SpritePtr sprite;
    Vec2 corners[4]; // bottom-left, top-left, top-right, bottom-right
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;
    // Text
    const Label* label = nullptr;
    float fontPixels = 0.f;
    // Geometry: a range in DrawList::vertices/indices, textured with `sprite` when set (rasterised
    // at `fontPixels` × `fontPixels`, the largest quad of the batch)
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    int group = -1; // index in DrawList::groups of the picture this item is part of
};

// Items drawn as one picture (Canvas::drawnAsOnePicture): items[first, first + count) in the list,
// inside the rectangle `corners` (screen pixels, bottom-left, top-left, top-right, bottom-right).
struct DrawGroup {
    std::uint64_t id = 0;
    Vec2 corners[4];
    int first = -1, count = 0;
    bool usable = true; // its items came out next to each other
};

struct PickEntry {
    Vec2 corners[4];
    GameObject* object;
    std::weak_ptr<const LifeToken> life;
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<ColoredVertex> vertices;
    std::vector<int> indices;
    std::vector<PickEntry> picks; // raycast targets, back to front
    std::vector<DrawGroup> groups;
    Vec2 screen{1280, 720};
    Color clear{0.1f, 0.1f, 0.12f, 1.f};
    void Clear()
    {
        items.clear();
        vertices.clear();
        indices.clear();
        picks.clear();
        groups.clear();
    }
};

} // namespace engine
