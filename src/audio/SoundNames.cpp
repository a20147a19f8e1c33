/*
 * Turns effect and track values into text by expanding the two lists into switch cases, so a new
 * entry needs no edit here.
 */
#include "audio/MusicClips.h"
#include "audio/SoundEffects.h"

namespace Quorvane::Audio {

const char* SoundEffectName(SoundEffects effect)
{
    switch (effect) {
#define QUORVANE_SOUND_NAME(name, value)                                                                \
    case SoundEffects::name: return #name;
        QUORVANE_SOUND_EFFECTS(QUORVANE_SOUND_NAME)
#undef QUORVANE_SOUND_NAME
    }
    return "";
}

const char* MusicClipName(MusicClips clip)
{
    switch (clip) {
#define QUORVANE_MUSIC_NAME(name, value, file)                                                          \
    case MusicClips::name: return #name;
        QUORVANE_MUSIC_TRACKS(QUORVANE_MUSIC_NAME)
#undef QUORVANE_MUSIC_NAME
    }
    return "Menu";
}

const char* MusicClipFile(MusicClips clip)
{
    switch (clip) {
// Adjacent literals join at compile time, so BossBattle gives "sounds/music_boss.ogg"; the list's
// file entry must therefore be a string literal.
#define QUORVANE_MUSIC_FILE(name, value, file)                                                          \
    case MusicClips::name: return "sounds/" file ".ogg";
        QUORVANE_MUSIC_TRACKS(QUORVANE_MUSIC_FILE)
#undef QUORVANE_MUSIC_FILE
    }
    // The call recurses only once, because Menu has its own case above.
    return MusicClipFile(MusicClips::Menu);
}

} // namespace Quorvane::Audio
