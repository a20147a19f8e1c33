// Sums on numbers that come from stored records or assets. A record may hold any 32-bit value, so a
// sum stops at the end of the range instead of wrapping into a negative best score (or being
// undefined behaviour at all).
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    std::int32_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

template <class... Rest> std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b, Rest... rest)
{
    return SaturatingAdd(SaturatingAdd(a, b), rest...);
}

// value += by, saturating.
inline void AddSaturating(std::int32_t& value, std::int32_t by) { value = SaturatingAdd(value, by); }

// Brings `value` into [lo, hi]; true when it had to be moved.
inline bool ClampInto(std::int32_t& value, std::int32_t lo, std::int32_t hi)
{
    const std::int32_t clamped = std::clamp(value, lo, hi);
    const bool moved = clamped != value;
    value = clamped;
    return moved;
}

} // namespace engine
