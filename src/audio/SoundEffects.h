// The one-shot sound effects by name. The numbers are stored in the effect table's entries, so a
// value never changes once given.
//
// This list is the only place the effects are named: the enum, the name lookup, the effect table of
// the App object, the sound generator (one recipe per name, one file per name) and its test all
// expand it, so adding an effect is one line here and one recipe in tools/soundgen.
#pragma once
#include <cstdint>

// X(Name, Value)
#define QUORVANE_SOUND_EFFECTS(X)                                                                       \
    X(PlayCard, 0)                                                                                      \
    X(ShuffleDeck, 1)                                                                                   \
    X(RuffleDeck, 2)                                                                                    \
    X(ButtonPress, 3)                                                                                   \
    X(PlayerHurt, 4)                                                                                    \
    X(PlayerAttack, 5)                                                                                  \
    X(PlayerGuard, 6) /* in the table, played by nothing */                                             \
    X(EnemyHurt, 7)                                                                                     \
    X(EnemyAttack, 8)                                                                                   \
    X(EnemyGuard, 9) /* in the table, played by nothing */                                              \
    X(EnemyDeath, 10)                                                                                   \
    X(Summon, 11)                                                                                       \
    X(Dismiss, 12)                                                                                      \
    X(Victory, 13)                                                                                      \
    X(Defeat, 14)                                                                                       \
    X(Guard, 15)                                                                                        \
    X(Paralysis, 16)                                                                                    \
    X(Burn, 17)                                                                                         \
    X(Rinse, 18)                                                                                        \
    X(Heal, 19)                                                                                         \
    X(Status, 20)                                                                                       \
    X(SpikesApplied, 21)                                                                                \
    X(SpikesRecoil, 22)                                                                                 \
    X(Minigame, 23)

#ifndef QUORVANE_SOUND_LIST_ONLY // the generator, a host tool, takes the list and nothing else
namespace Quorvane::Audio {

enum class SoundEffects : std::int32_t {
#define QUORVANE_SOUND_ENUM(name, value) name = value,
    QUORVANE_SOUND_EFFECTS(QUORVANE_SOUND_ENUM)
#undef QUORVANE_SOUND_ENUM
};

// The effect's name as written in the list ("PlayCard"); "" for a value outside it.
const char* SoundEffectName(SoundEffects effect);
// The generated clip of an effect, an asset path ("sounds/PlayCard.wav").
inline constexpr const char* SoundEffectFolder = "sounds/";
inline constexpr const char* SoundEffectExtension = ".wav";

} // namespace Quorvane::Audio
#endif
