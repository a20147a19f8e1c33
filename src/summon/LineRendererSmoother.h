// The trail through the completed vertices of a rune. A path that turns back sharply is split into
// separate pieces so the rounded line does not fold over itself at the corner; the trail's
// brightness shows how well the rune is being drawn, and it fades out when the play ends.
//
// What a caller must know:
// - A new piece starts at a corner whose angle is below the tolerance (90° by default): a straight
//   continuation is 180°, a right angle keeps the piece, a U-turn or a repeated point (0°) splits it.
// - A new piece shows the base colour until the next SetBrightness; the minigame sets the
//   brightness after every AddVertex.
// - FadeOut starts from the base colour, not the dimmed one, so the trail flashes back to full
//   brightness before it fades.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"


namespace Quorvane::Minigame {

class LineRendererSmoother : public engine::Component {
public:
    struct Links {
        engine::Template TrailPiece; // makes an object with a LineRenderer; empty: a plain one
    };
    void Wire(Links links) { _links = std::move(links); }

    void Start() override;

    void AddVertex(engine::Vec3 vertex);
    void SetBrightness(float brightness);
    void FadeOut(float time);

    const std::vector<engine::Ref<engine::LineRenderer>>& Pieces() const { return _lineRenderers; }
    const std::vector<engine::Vec3>& ActivePoints() const { return _vertices; }
    float LineWidth() const { return _lineWidth; }
    engine::Color LineColor() const { return _lineColor; }
    engine::Color ScaledLineColor() const { return _scaledLineColor; }

    // The corner angle at `curr`, in degrees; 0 when either arm has no length.
    static float AngleBetweenVertices(engine::Vec3 prev, engine::Vec3 curr, engine::Vec3 next);

private:
    Links _links;
    engine::LineRenderer* ActiveLine() const;
    engine::LineRenderer* NewPiece();

    std::vector<engine::Ref<engine::LineRenderer>> _lineRenderers;
    std::vector<engine::Vec3> _vertices;
    float _angleTolerance = 90.f;
    float _lineWidth = 1.f;
    engine::Color _lineColor = engine::Color::White();
    engine::Color _scaledLineColor = engine::Color::White();
};

} // namespace Quorvane::Minigame
