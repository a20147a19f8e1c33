// Sprites in the world, drawn through the main camera, sorted by layer, then order, then hierarchy.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace engine {

// Named sorting layers, back to front. Unknown names sort as "Default".
class SortingLayers {
public:
    static void Set(const std::vector<std::string>& backToFront);
    static int IndexOf(const std::string& name);
    static unsigned Version(); // changes whenever the layers are set
};

class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::White();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    // When set (> 0), the sprite is drawn at this world size instead of its natural one.
    Vec2 size{0, 0};

    Vec2 DrawnSize() const;
    // The box the drawn picture covers in the world, through every parent's placement; an empty box
    // at the object's position when there is no picture.
    Bounds WorldBounds() const;
    SpriteRenderer* AsSpriteRenderer() override { return this; }
    // Sorting layer index, looked up again only when the name changes.
    int LayerIndex() const;

private:
    mutable std::string _cachedLayerName;
    mutable int _cachedLayer = -1;
    mutable unsigned _cachedLayerVersion = 0;
};

// Masks only change which renderers show inside them; they carry the sorting range they affect.
class SpriteMask : public Component {
public:
    SpritePtr sprite;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;
    // The box the mask's picture covers in the world (at the picture's natural size).
    Bounds WorldBounds() const;
};

} // namespace engine
