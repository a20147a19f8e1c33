#include "util/SpriteSheetAnimator.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Quorvane::Util {

void SpriteSheetAnimator::Start()
{
    if (_randomizeStartIndex && !_frames.empty())
        _frameIndex = engine::LookRandom::Range(0, static_cast<int>(_frames.size()));
    _frameTimer = 0.f;
    _secondsPerFrame = _framesPerSecond > 0.f ? 1.f / _framesPerSecond : 0.f;
}

void SpriteSheetAnimator::Update()
{
    if (_frames.empty() || !(_secondsPerFrame > 0.f)) return;
    _frameTimer += engine::Time::DeltaTime();
    if (_frameTimer < _secondsPerFrame) return;
    _frameTimer -= _secondsPerFrame;
    _frameIndex = (_frameIndex + 1) % static_cast<int>(_frames.size());
    if (auto* sr = _spriteRenderer.Get()) sr->sprite = _frames[static_cast<size_t>(_frameIndex)];
}

} // namespace Quorvane::Util
