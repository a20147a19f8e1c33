/*
 * Start fixes the first index and the seconds per frame; Update gathers time and steps the index,
 * wrapping at the end of the list.
 */
#include "util/SpriteSheetAnimator.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Quorvane::Util {

void SpriteSheetAnimator::Start()
{
    if (_links.RandomizeStartIndex && !_links.Frames.empty())
        _frameIndex = engine::LookRandom::Range(0, static_cast<int>(_links.Frames.size()));
    _frameTimer = 0.f;
    _secondsPerFrame = _links.FramesPerSecond > 0.f ? 1.f / _links.FramesPerSecond : 0.f;
}

void SpriteSheetAnimator::Update()
{
    if (_links.Frames.empty() || !(_secondsPerFrame > 0.f)) return;
    _frameTimer += engine::Time::DeltaTime();
    if (_frameTimer < _secondsPerFrame) return;
    // Subtracting keeps the remainder: at 10 frames per second, 0.13 s leaves 0.03 s.
    _frameTimer -= _secondsPerFrame;
    _frameIndex = (_frameIndex + 1) % static_cast<int>(_links.Frames.size());
    // The first sprite written is the one after the starting index.
    _links.Renderer->sprite = _links.Frames[static_cast<size_t>(_frameIndex)];
}

} // namespace Quorvane::Util
