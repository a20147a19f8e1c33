// Frame time. The clock is sampled once per frame for everyone; headless runs use a virtual clock
// advanced by a fixed step, so tests and bots are exact and fast.
#pragma once

namespace engine {

class Time {
public:
    static float DeltaTime() { return _deltaTime; }            // scaled step of this frame
    static float UnscaledDeltaTime() { return _unscaledDelta; } // real step of this frame
    static float GameTime() { return static_cast<float>(_gameTime); }
    static double GameTimeD() { return _gameTime; }
    static float RealTime() { return static_cast<float>(_realTime); }
    static double RealTimeD() { return _realTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float s) { _timeScale = s < 0.f ? 0.f : s; }
    static long FrameCount() { return _frameCount; }

    // Called by the engine loop once per frame with the real (or virtual) step.
    static void Advance(float realDelta)
    {
        _unscaledDelta = realDelta;
        _deltaTime = realDelta * _timeScale;
        _realTime += realDelta;
        _gameTime += _deltaTime;
        ++_frameCount;
    }
    static void Reset()
    {
        _deltaTime = _unscaledDelta = 0.f;
        _gameTime = _realTime = 0.0;
        _timeScale = 1.f;
        _frameCount = 0;
    }

private:
    static inline float _deltaTime = 0.f, _unscaledDelta = 0.f, _timeScale = 1.f;
    static inline double _gameTime = 0.0, _realTime = 0.0;
    static inline long _frameCount = 0;
};

} // namespace engine
