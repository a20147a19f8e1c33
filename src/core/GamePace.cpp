#include "core/GamePace.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "progression/SaveManager.h"

namespace Quorvane::Core {

void GamePace::Awake()
{
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    _setting = Progression::SaveManager::LoadFromSave<Progression::GameSpeedSetting>();
    Apply();
}

void GamePace::OnDestroy()
{
    if (Instance.Get() != this) return;
    Instance = nullptr;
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

void GamePace::OpenSkipWindow()
{
    GamePace* pace = Instance.Get();
    if (!pace) return;
    pace->_skipWindow = true;
    // A finger still down from the rune is not a tap: only a press that starts inside the window counts.
    pace->_pointerWasHeld = engine::Input::PointerHeld();
}

void GamePace::CloseSkipWindow()
{
    GamePace* pace = Instance.Get();
    if (!pace) return;
    pace->_skipWindow = false;
    pace->_skipping = false;
    pace->Apply();
}

void GamePace::Update()
{
    const bool held = engine::Input::PointerHeld();
    const bool pressed = held && !_pointerWasHeld;
    _pointerWasHeld = held;
    if (_skipWindow && !_skipping && !_paused && pressed) {
        _skipping = true;
        Apply();
    }
}

void GamePace::Apply() const
{
    float pace = _paused ? 0.f : static_cast<float>(Speed()) * (_skipping ? SkipPace : 1.f);
    engine::Time::SetPace(pace);
}

} // namespace Quorvane::Core
