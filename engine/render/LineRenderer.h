// A line through a list of points (a trail, a rune stroke), drawn as one piece of geometry.
//
// What a caller must know:
// - Points are world positions, or with useWorldSpace = false local to the object (they then follow
//   its transform). Under an overlay canvas the world is screen pixels.
// - widthMultiplier is the full width in world units (pixels under an overlay canvas); the
//   transform's scale does not widen the line.
// - The colour runs from startColor to endColor along the line's length.
// - numCapVertices > 0 rounds the ends and the corners with that many points on each half circle;
//   0 gives flat ends and mitred corners.
// - Sorted among sprites by sortingLayerName, then sortingOrder.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

struct DrawItem;
struct DrawList;
class Camera;

class LineRenderer : public Component {
public:
    bool useWorldSpace = true;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float widthMultiplier = 1.f;
    int numCapVertices = 0;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Growing keeps the old points and adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    // Index outside 0 .. positionCount-1: std::out_of_range.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& positions);
    const std::vector<Vec3>& positions() const { return _positions; }

    // Appends the line's triangles to the list, in screen pixels through `camera` (none: the points
    // are screen pixels already, as under an overlay canvas), and fills `item` to draw them.
    // False when there is nothing to draw.
    bool AppendGeometry(DrawList& list, const Camera* camera, DrawItem& item) const;

private:
    std::vector<Vec3> _positions;
};

} // namespace engine
