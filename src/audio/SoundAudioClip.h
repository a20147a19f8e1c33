// One entry of the sound-effect table: which effect, which clip.
#pragma once
#include "audio/SoundEffects.h"
#include "engine/audio/AudioClip.h"

namespace Quorvane::Audio {

struct SoundAudioClip {
    SoundEffects SoundEffect = SoundEffects::PlayCard;
    engine::AudioClipPtr SoundClip; // none when the file is missing: that effect is skipped
};

} // namespace Quorvane::Audio
