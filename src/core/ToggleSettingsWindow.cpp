#include "core/ToggleSettingsWindow.h"

#include "core/SettingsManager.h"

namespace Quorvane::Core {

void ToggleSettingsWindow::Start() { _settings = SettingsManager::Instance.Get(); }

void ToggleSettingsWindow::ToggleSettings()
{
    // A tap in the same frame as the gear appears can come before Start.
    SettingsManager* settings = _settings.Get() ? _settings.Get() : SettingsManager::Instance.Get();
    if (settings) settings->IsActive(!settings->IsActive());
}

} // namespace Quorvane::Core
