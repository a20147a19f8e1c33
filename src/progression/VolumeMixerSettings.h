// The three volume levels, a value type (copied on assignment). 1 is full volume.
#pragma once
#include <string>

namespace Quorvane::Core {

struct VolumeMixerSettings {
    float Master;
    float Music;
    float SoundEffects;

    VolumeMixerSettings(float master, float music, float soundEffects)
        : Master(master), Music(music), SoundEffects(soundEffects)
    {
    }

    static VolumeMixerSettings Default() { return VolumeMixerSettings(1.f, 1.f, 1.f); }

    // What the audio sources receive.
    float ScaledMusic() const { return Master * Music; }
    float ScaledSoundEffects() const { return Master * SoundEffects; }

    // The nested JSON object as the settings record writes it.
    std::string ToString() const;

    bool operator==(const VolumeMixerSettings&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("Master", self.Master);
        v("Music", self.Music);
        v("SoundEffects", self.SoundEffects);
    }
};

} // namespace Quorvane::Core
