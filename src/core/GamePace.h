// How fast the game runs against the wall clock: the player's game speed, standing still while the
// settings panel is open, and hurried while the player taps through a summon's waits. Everything the
// rules wait for — scaled and real-time waits, tweens — follows the pace; the music does not.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "progression/GameSpeedSetting.h"

namespace Quorvane::Core {

class GamePace : public engine::Component, public engine::SingleInstance<GamePace> {
public:
    // A summon's waits tapped through run this many times faster than the chosen speed.
    static constexpr float SkipPace = 12.f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    int Speed() const { return _setting.Effective(); }
    // Stores the new speed at once; a number outside 1..3 is refused.
    void SetSpeed(int speed);

    bool Paused() const { return _paused; }
    void SetPaused(bool paused);

    // While a rune is traced the game runs at one times whatever the chosen speed: its marks come
    // and go at the pace a finger can follow.
    static void SetSteady(bool steady);
    bool Steady() const { return _steady; }

    // A stretch of waiting the player may tap through: a tap while it is open hurries the game on
    // until it closes, at the next step that needs the player (the rune, or the hand back).
    static void OpenSkipWindow();
    static void CloseSkipWindow();
    bool SkipWindowOpen() const { return _skipWindow; }
    bool Skipping() const { return _skipping; }

private:
    void Apply() const;

    Progression::GameSpeedSetting _setting;
    bool _paused = false;
    bool _steady = false;
    bool _skipWindow = false;
    bool _skipping = false;
    long _skipWindowOpenedOn = -1;
};

} // namespace Quorvane::Core
