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
    // How fast play runs against the wall: both clocks above advance by the wall step times the
    // pace, so a game speed or a pause reaches the real-time waits of the rules as well. 0 stands
    // still. Input scripts, bots and whatever must go on through a pause read the wall clock.
    static float Pace() { return _pace; }
    static void SetPace(float p) { _pace = p < 0.f ? 0.f : p; }
    static float WallDeltaTime() { return _wallDelta; }
    static double WallTimeD() { return _wallTime; }
    static long FrameCount() { return _frameCount; }

    // Called by the engine loop once per frame with the real (or virtual) step.
    static void Advance(float wallDelta)
    {
        _wallDelta = wallDelta;
        _wallTime += wallDelta;
        const float realDelta = wallDelta * _pace;
        _unscaledDelta = realDelta;
        _deltaTime = realDelta * _timeScale;
        _realTime += realDelta;
        _gameTime += _deltaTime;
        ++_frameCount;
    }
    static void Reset()
    {
        _deltaTime = _unscaledDelta = _wallDelta = 0.f;
        _gameTime = _realTime = _wallTime = 0.0;
        _timeScale = _pace = 1.f;
        _frameCount = 0;
    }

private:
    static inline float _deltaTime = 0.f, _unscaledDelta = 0.f, _wallDelta = 0.f, _timeScale = 1.f, _pace = 1.f;
    static inline double _gameTime = 0.0, _realTime = 0.0, _wallTime = 0.0;
    static inline long _frameCount = 0;
};

} // namespace engine
