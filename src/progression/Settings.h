// The player's settings (volumes and hand mode), stored under "Settings" after every change.
#pragma once

#include "progression/ASerializable.h"
#include "progression/VolumeMixerSettings.h"

namespace Quorvane::Core {

class Settings : public Progression::ASerializable<Settings> {
public:
    VolumeMixerSettings AudioSettings = VolumeMixerSettings::Default();
    bool RightHandMode = true; // hand layout for right-handed play

    Settings() = default;
    Settings(VolumeMixerSettings audioSettings, bool rightHanded)
        : AudioSettings(audioSettings), RightHandMode(rightHanded)
    {
    }

    std::string GetSaveLoc() const override { return StorageKey; }
    const Settings& GetSerializableObject() const override { return *this; }

    bool operator==(const Settings&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("AudioSettings", self.AudioSettings);
        v("RightHandMode", self.RightHandMode);
    }

private:
    static constexpr const char* StorageKey = "Settings";
};

} // namespace Quorvane::Core

namespace Quorvane::Progression {
// The settings record is stored beside the others; code of the progression side may name it here.
using Core::Settings;
using Core::VolumeMixerSettings;
} // namespace Quorvane::Progression
