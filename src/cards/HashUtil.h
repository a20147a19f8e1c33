// The stable key of a card name. Saved runs store these keys, so the arithmetic is part of the save
// format: UTF-16 code units, sum and power wrapping at 64 bits, one reduction at the very end.
#pragma once
#include <cstdint>
#include <string>

namespace Quorvane {

class HashUtil {
public:
    static constexpr std::uint64_t _p = 31;
    static constexpr std::uint64_t _m = 1000000009;

    // `toHash` is UTF-8; it is hashed as the UTF-16 code units of the same text.
    static std::uint64_t StringToHash(const std::string& toHash);
    static std::uint64_t StringToHash(const std::u16string& toHash);

    // UTF-8 to UTF-16 code units (surrogate pairs above U+FFFF). A malformed byte becomes U+FFFD.
    static std::u16string ToUtf16(const std::string& utf8);
};

} // namespace Quorvane
