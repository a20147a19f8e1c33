// The music tracks. Like the effects, this list is the one place they are named: the enum, the App
// object's tracks, the sound generator and its test expand it.
#pragma once

// X(Name, Value, file name without folder and extension)
#define QUORVANE_MUSIC_TRACKS(X)                                                                        \
    X(Menu, 0, "music_menu")                                                                            \
    X(Battle, 1, "music_battle")                                                                        \
    X(BossBattle, 2, "music_boss")

#ifndef QUORVANE_SOUND_LIST_ONLY
namespace Quorvane::Audio {

// Any other value selects the menu track.
enum class MusicClips : int {
#define QUORVANE_MUSIC_ENUM(name, value, file) name = value,
    QUORVANE_MUSIC_TRACKS(QUORVANE_MUSIC_ENUM)
#undef QUORVANE_MUSIC_ENUM
};

const char* MusicClipName(MusicClips clip); // "Menu"; the menu's name for any other value
const char* MusicClipFile(MusicClips clip); // "sounds/music_menu.ogg"

} // namespace Quorvane::Audio
#endif
