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
    void Start() override;
    void Update() override;

    // Scene data.
    void SetFrames(engine::Ref<engine::SpriteRenderer> renderer, std::vector<engine::SpritePtr> frames,
                   float framesPerSecond, bool randomizeStartIndex)
    {
        _spriteRenderer = renderer;
        _frames = std::move(frames);
        _framesPerSecond = framesPerSecond;
        _randomizeStartIndex = randomizeStartIndex;
    }
    int FrameIndex() const { return _frameIndex; }
    float FrameTimer() const { return _frameTimer; }

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    float _framesPerSecond = 10.f;
    float _secondsPerFrame = 0.1f;
    bool _randomizeStartIndex = false;
    std::vector<engine::SpritePtr> _frames;
    int _frameIndex = 0;
    float _frameTimer = 0.f;
};

} // namespace Quorvane::Util
