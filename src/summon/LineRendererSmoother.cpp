/*
 * Draws a trail through the points it is given, as one or more line pieces. Start takes the
 * object's own line as the first piece and fixes the width and base colour, so it has to run
 * before points are added. AddVertex lengthens the newest piece and starts another where the path
 * turns back sharply; _vertices holds the points of that newest piece only. Brightness and fading
 * recolour the whole set.
 */
#include "summon/LineRendererSmoother.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/tween/Tween.h"

namespace Quorvane::Minigame {

using engine::LineRenderer;
using engine::Vec3;

void LineRendererSmoother::Start()
{
    _lineRenderers.clear();
    if (auto* own = GetComponent<LineRenderer>()) _lineRenderers.emplace_back(own);
    _vertices.clear();
    // The trail keeps the same weight on every screen.
    _lineWidth = engine::Input::ScreenSize().y * 0.005f;
    if (auto* own = ActiveLine()) {
        own->widthMultiplier = _lineWidth;
        _lineColor = own->startColor;
    }
    _scaledLineColor = _lineColor;
}

LineRenderer* LineRendererSmoother::ActiveLine() const
{
    return _lineRenderers.empty() ? nullptr : _lineRenderers.back().Get();
}

// The angle in degrees at curr between the ways to its two neighbours. From (0,0) over (1,0),
// going on to (2,0) gives 180 and returning to (0,0) gives 0.
float LineRendererSmoother::AngleBetweenVertices(Vec3 prev, Vec3 curr, Vec3 next)
{
    const Vec3 p = prev - curr;
    const Vec3 q = next - curr;
    const float pp = p.x * p.x + p.y * p.y + p.z * p.z;
    const float qq = q.x * q.x + q.y * q.y + q.z * q.z;
    const float d = std::sqrt(pp * qq);
    // Two equal neighbours leave no direction; returning 0 avoids a division by zero and counts as
    // a full turn back.
    if (d < 1e-15f) return 0.f;
    const float dot = p.x * q.x + p.y * q.y + p.z * q.z;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    return std::acos(std::clamp(dot / d, -1.f, 1.f)) * 57.29578f;
}

LineRenderer* LineRendererSmoother::NewPiece()
{
    engine::GameObject* go = _links.TrailPiece ? engine::Instantiate(_links.TrailPiece, gameObject())
                                                 : engine::GameObject::Create("Rune Trail Piece", gameObject());
    LineRenderer* line = go->GetComponent<LineRenderer>();
    if (!line) line = go->AddComponent<LineRenderer>();
    const LineRenderer* active = ActiveLine();
    line->startColor = _lineColor;
    line->endColor = _lineColor;
    line->widthMultiplier = _lineWidth;
    line->numCapVertices = active ? active->numCapVertices : line->numCapVertices;
    _lineRenderers.emplace_back(line);
    return line;
}

void LineRendererSmoother::AddVertex(Vec3 vertex)
{
    _vertices.push_back(vertex);
    const size_t n = _vertices.size();
    if (n < 2) return; // a single point draws nothing
    if (n > 2) {
        const Vec3 a = _vertices[n - 3];
        const Vec3 b = _vertices[n - 2];
        if (AngleBetweenVertices(a, b, vertex) < _angleTolerance) {
            // The path turns back on itself: the next piece begins at the corner.
            NewPiece();
            // Keeps the corner and the new point: a, b, vertex becomes b, vertex. The previous
            // piece was last given the points up to b, so the two meet there.
            _vertices.erase(_vertices.begin(), _vertices.end() - 2);
        }
    }
    if (LineRenderer* line = ActiveLine()) line->SetPositions(_vertices);
}

void LineRendererSmoother::SetBrightness(float brightness)
{
    // Scales the base colour and not the last result, so calls don't add up: 0.5 twice still gives
    // half.
    _scaledLineColor = {_lineColor.r * brightness, _lineColor.g * brightness, _lineColor.b * brightness, 1.f};
    for (const auto& piece : _lineRenderers)
        if (LineRenderer* line = piece.Get()) {
            line->startColor = _scaledLineColor;
            line->endColor = _scaledLineColor;
        }
}

void LineRendererSmoother::FadeOut(float time)
{
    const engine::Color from = _lineColor;
    const engine::Color to = _lineColor.WithAlpha(0.f);
    for (const auto& piece : _lineRenderers) {
        LineRenderer* line = piece.Get();
        if (!line) continue;
        line->startColor = from;
        line->endColor = from;
        // Runs t from 0 to 1 over the given time; an opaque base has alpha 0.75 at t = 0.25. The
        // colours are captured by value because the tween outlasts this call.
        engine::Tween::To(
            line, [] { return 0.f; },
            [line, from, to](float t) {
                const engine::Color c{engine::Lerp(from.r, to.r, t), engine::Lerp(from.g, to.g, t),
                                      engine::Lerp(from.b, to.b, t), engine::Lerp(from.a, to.a, t)};
                line->startColor = c;
                line->endColor = c;
            },
            1.f, time);
    }
}

} // namespace Quorvane::Minigame
