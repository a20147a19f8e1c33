// The settings record for the whole application and the settings panel opened by the gear.
// (Here: the gear and the panel's exits by scene; sliders and the hand toggle follow with the panel.)
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "progression/Settings.h"

namespace Quorvane::Core {

class SettingsManager : public engine::Component {
    QV_WIRED
public:
    static inline engine::Ref<SettingsManager> Instance;
    void Awake() override;
    void Start() override { IsFinalVictory = false; }

    bool IsFinalVictory = false;
    void SetGearActive(bool isActive);
    void InBattleScene(bool isInBattle);
    bool RightHandMode() const { return _settings.RightHandMode; }
    const Progression::Settings& SettingsRecord() const { return _settings; }

private:
    void InCalendarScene(bool isInCalendar);

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::GameObject> _gear;
    engine::Ref<engine::GameObject> _abandonRun;
    engine::Ref<engine::GameObject> _goToMenu;
    Progression::Settings _settings;
};

} // namespace Quorvane::Core
