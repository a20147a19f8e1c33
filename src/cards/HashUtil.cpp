#include "cards/HashUtil.h"

namespace Quorvane {

std::uint64_t HashUtil::StringToHash(const std::string& toHash) { return StringToHash(ToUtf16(toHash)); }

std::uint64_t HashUtil::StringToHash(const std::u16string& toHash)
{
    // Unsigned arithmetic wraps modulo 2^64 by itself; reducing inside the loop would change every
    // key of thirteen characters or more and orphan the cards of existing saves.
    std::uint64_t sum = 0;
    std::uint64_t power = 1;
    for (char16_t c : toHash) {
        sum += power * static_cast<std::uint64_t>(c);
        power *= _p;
    }
    return sum % _m;
}

std::u16string HashUtil::ToUtf16(const std::string& utf8)
{
    constexpr char32_t Replacement = 0xFFFD;
    std::u16string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        char32_t cp = Replacement;
        size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else {
            size_t need = 0;
            char32_t min = 0;
            if ((b0 & 0xE0) == 0xC0) { need = 1; cp = b0 & 0x1F; min = 0x80; }
            else if ((b0 & 0xF0) == 0xE0) { need = 2; cp = b0 & 0x0F; min = 0x800; }
            else if ((b0 & 0xF8) == 0xF0) { need = 3; cp = b0 & 0x07; min = 0x10000; }
            bool ok = need > 0 && i + need < n; // the last byte of the sequence must be in the text
            for (size_t k = 1; ok && k <= need; ++k) {
                const auto b = static_cast<unsigned char>(utf8[i + k]);
                if ((b & 0xC0) != 0x80) ok = false;
                else cp = (cp << 6) | (b & 0x3F);
            }
            if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
            if (ok) len = need + 1;
            else cp = Replacement;
        }
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

} // namespace Quorvane
