#pragma once

namespace Quorvane::Audio {

// The music tracks; any other value selects the menu track.
enum class MusicClips : int { Menu = 0, Battle = 1, BossBattle = 2 };

} // namespace Quorvane::Audio
