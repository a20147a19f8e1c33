/*
 * Combines the chosen speed, pause, steady and skip flags into one engine pace. Each change sets
 * its own flag and then calls Apply, which works the pace out afresh, so the flags can change in
 * any order. Opening the skip window alone changes nothing until Update sees a press.
 */
#include "core/GamePace.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "progression/SaveManager.h"

namespace Quorvane::Core {

void GamePace::Awake()
{
    if (!ClaimInstance()) return;
    _setting = Progression::SaveManager::LoadFromSave<Progression::GameSpeedSetting>();
    Apply();
}

void GamePace::OnDestroy()
{
    // Only the holder resets the pace, so a duplicate going away does not disturb the running one.
    if (!HoldsInstance()) return;
    engine::Time::SetPace(1.f);
}

void GamePace::SetSpeed(int speed)
{
    if (speed < Progression::GameSpeedSetting::Slowest || speed > Progression::GameSpeedSetting::Fastest) return;
    _setting.Speed = speed;
    Progression::SaveManager::Save(_setting);
    Apply();
}

void GamePace::SetPaused(bool paused)
{
    _paused = paused;
    Apply();
}

void GamePace::SetSteady(bool steady)
{
    GamePace* pace = Instance.Get();
    if (!pace) return;
    pace->_steady = steady;
    pace->Apply();
}

void GamePace::OpenSkipWindow()
{
    GamePace* pace = Instance.Get();
    if (!pace) return;
    pace->_skipWindow = true;
    // Only a press that starts inside the window counts: not a finger still down from the rune, nor
    // the press of the frame that opened it.
    pace->_skipWindowOpenedOn = engine::Time::FrameCount();
}

void GamePace::CloseSkipWindow()
{
    GamePace* pace = Instance.Get();
    if (!pace) return;
    pace->_skipWindow = false;
    // The hurry ends with the window, even when no new press comes.
    pace->_skipping = false;
    pace->Apply();
}

void GamePace::Update()
{
    const bool pressed = engine::Input::PointerPressedThisFrame() && engine::Time::FrameCount() != _skipWindowOpenedOn;
    // A press during a pause does not start the hurry, but one already started resumes after it.
    if (_skipWindow && !_skipping && !_paused && pressed) {
        _skipping = true;
        Apply();
    }
}

// At speed 2 a skip gives 2 * 12 = 24, or 12 when steady; a pause gives 0 whatever the rest says.
void GamePace::Apply() const
{
    const float speed = _steady ? 1.f : static_cast<float>(Speed());
    float pace = _paused ? 0.f : speed * (_skipping ? SkipPace : 1.f);
    engine::Time::SetPace(pace);
}

} // namespace Quorvane::Core
