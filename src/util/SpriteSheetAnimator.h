// A frame-by-frame picture: the renderer shows the frames in turn at a fixed rate.
//
// What a caller must know:
// - At most one frame advances per rendered frame; leftover time carries over, so a game that draws
//   slower than the sheet plays it slower rather than skipping frames.
// - An empty frame list, or a rate of 0 or less, leaves the renderer alone.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Util {

class SpriteSheetAnimator : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::SpriteRenderer> Renderer;
        std::vector<engine::SpritePtr> Frames;
        float FramesPerSecond = 10.f;
        bool RandomizeStartIndex = false;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Renderer", _links.Renderer); }

    void Start() override;
    void Update() override;

    int FrameIndex() const { return _frameIndex; }
    float FrameTimer() const { return _frameTimer; }

private:
    Links _links;
    float _secondsPerFrame = 0.1f;
    int _frameIndex = 0;
    float _frameTimer = 0.f;
};

} // namespace Quorvane::Util
