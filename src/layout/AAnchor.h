// Sizes an object to a share of the visible height and pins a point of its bounds to a point of the
// screen, so a part of a screen keeps its size and place relative to the screen on any phone shape.
//
// On enable the object's bounds are measured once at scale 1; every frame after that only the cached
// bounds and screen size are read and one position is written. The bounds are measured again when
// the screen itself changes size (a window resized, a phone turned), since the visible world changes
// with it.
#pragma once
#include "engine/core/GameObject.h"
#include "layout/AnchorType.h"

namespace Quorvane::AspectRatio {

class AAnchor : public engine::Component {
public:
    // Where the object stands and how large, set in the editor with the anchor's links.
    struct Placement {
        AnchorType Anchor = AnchorType::MiddleCenter; // the point of the screen
        AnchorType Pivot = AnchorType::MiddleCenter;  // the point of the bounds pinned to it
        float HeightShare = 0.1f;                     // the bounds' height as a share of the visible height
        engine::Vec2 Position{0, 0};                  // an offset from the screen's point
        bool PositionInScreenShares = false;          // the offset in shares of the visible width and height
    };

    void OnEnable() override;
    void Update() override;

    // Measures the bounds and screen, then scales the object (also done on enable).
    void Initialise();
    // Pins the scaled bounds to the screen point.
    void AnchorAndPivot();

    float Scale() const { return _scale; }
    const engine::Bounds& WorldBounds() const { return _worldBounds; }
    bool Initialised() const { return _initialised; }
    // The offset last applied, in world units.
    engine::Vec2 RealPosition() const { return _realPosition; }

protected:
    virtual void CalculateWorldBounds(engine::Bounds& worldBounds) = 0;
    Placement _placement;
    float _worldScreenHeight = 0.f;
    float _worldScreenWidth = 0.f;

private:
    float _scale = 1.f;
    engine::Bounds _worldBounds;
    engine::Vec3 _boundsLocalPivot{0, 0, 0};
    engine::Vec2 _measuredScreen{0, 0};
    engine::Vec2 _realPosition{0, 0};
    bool _initialised = false;
};

} // namespace Quorvane::AspectRatio
