#include "layout/AAnchor.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Quorvane::AspectRatio {

using namespace engine;

void AAnchor::OnEnable()
{
    Initialise();
    AnchorAndPivot();
}

void AAnchor::Update()
{
    if (Input::ScreenSize() != _measuredScreen) Initialise();
    AnchorAndPivot();
}

void AAnchor::Initialise()
{
    const Vec2 screen = Input::ScreenSize();
    // A minimised window has no height: nothing can be measured against it, so the object keeps
    // its last size and place until the screen comes back.
    if (screen.y <= 0.f) return;
    Camera* cam = Camera::main();
    if (!cam) {
        Log::Error("AAnchor on \"" + gameObject()->name + "\": no main camera to lay out against");
        return;
    }
    _measuredScreen = screen;
    _worldScreenHeight = 2.f * cam->orthographicSize;
    _worldScreenWidth = _worldScreenHeight * cam->aspect();

    Transform& t = transform();
    t.localScale = {1, 1, 1};
    CalculateWorldBounds(_worldBounds);
    const Vec3 p = t.position();
    _boundsLocalPivot = {p.x - _worldBounds.center.x, p.y - _worldBounds.center.y, 0};

    // Bounds without height would divide by zero (0/0 for an empty object): such an object has
    // nothing to show, so it gets no size rather than an infinite or undefined one.
    const float height = _worldBounds.size().y;
    _scale = height > 0.f ? _placement.HeightShare * _worldScreenHeight / height : 0.f;
    if (!std::isfinite(_scale)) _scale = 0.f;
    t.localScale = {_scale, _scale, _scale};
    _initialised = true;
}

void AAnchor::AnchorAndPivot()
{
    if (!_initialised) return;
    const float H = _worldScreenHeight, W = _worldScreenWidth;
    const Vec2 size = _worldBounds.size();
    const float sx = size.x * _scale, sy = size.y * _scale;
    // The object's own point lies off its bounds' centre by an amount measured at scale 1; scaled
    // with the object, so that the chosen point of the bounds, not of the unscaled box, lands on the
    // screen point.
    const float p0x = _boundsLocalPivot.x * _scale, p0y = _boundsLocalPivot.y * _scale;
    const int pivotColumn = AnchorColumn(_placement.Pivot), pivotRow = AnchorRow(_placement.Pivot);
    const float px = p0x + (pivotColumn == 0 ? sx / 2 : pivotColumn == 2 ? -sx / 2 : 0.f);
    const float py = p0y + (pivotRow == 0 ? -sy / 2 : pivotRow == 2 ? sy / 2 : 0.f);

    const int anchorColumn = AnchorColumn(_placement.Anchor), anchorRow = AnchorRow(_placement.Anchor);
    const float ax = anchorColumn == 0 ? -W / 2 : anchorColumn == 2 ? W / 2 : 0.f;
    float ay = anchorRow == 0 ? H / 2 : 0.f;
    // The bottom corners sit one scaled height above the bottom centre: stored layouts were placed
    // against that rule, so it stays.
    if (anchorRow == 2) ay = _placement.Anchor == AnchorType::BottomCenter ? -H / 2 : sy - H / 2;

    const Vec2 offset = _placement.PositionInScreenShares ? Vec2{W * _placement.Position.x, H * _placement.Position.y}
                                                             : _placement.Position;
    _realPosition = offset;
    transform().SetPosition({ax + px + offset.x, ay + py + offset.y, 0});
}

} // namespace Quorvane::AspectRatio
