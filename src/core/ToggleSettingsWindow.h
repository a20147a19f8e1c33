// The gear button's action: opens the settings panel, or closes it when it is open.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::Core {

class SettingsManager;

class ToggleSettingsWindow : public engine::Component {
public:
    void Start() override;
    void ToggleSettings();

private:
    engine::Ref<SettingsManager> _settings;
};

} // namespace Quorvane::Core
