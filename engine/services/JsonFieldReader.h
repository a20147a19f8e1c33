// Reading the fields of a JSON asset file, for every loader (cards, enemies, the run, runes,
// animators, particles). Every error names the file, the entry in it and the field path, as
//   FILE: ENTRY: field "PATH": PROBLEM
// (without the parts that do not apply), and each asset kind throws its own error type. Every number
// is range-checked: an asset is data a designer (or a damaged download) can get wrong, and a value
// that parses may still hang the game or overflow a cast.
#pragma once
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

// How far an asset number may go when its field sets no tighter range: far past any sensible
// value, and far inside a float.
inline constexpr double AssetNumberLimit = 1e6;

template <class Error>
struct JsonFieldReader {
    using json = nlohmann::json;
    const std::string& source;
    std::string entry; // "" when the file is one entry

    // The same file, another entry.
    JsonFieldReader ForEntry(std::string name) const { return JsonFieldReader{source, std::move(name)}; }

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const
    {
        std::string line = source + ": ";
        if (!entry.empty()) line += entry + ": ";
        if (!path.empty()) line += "field \"" + path + "\": ";
        line += what;
        std::replace(line.begin(), line.end(), '\n', ' ');
        throw Error(line);
    }

    // Refuses members other than `allowed` (a misspelt field would silently keep its default).
    void Keys(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) const
    {
        if (!obj.is_object()) Fail(path, "expected an object");
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) Fail(path.empty() ? it.key() : path + "." + it.key(), "unknown field");
        }
    }

    const json& Member(const json& obj, const char* key, const std::string& path) const
    {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(path, "missing");
        return *it;
    }

    float Number(const json& v, const std::string& path, double lo = -AssetNumberLimit,
                 double hi = AssetNumberLimit) const
    {
        if (!v.is_number()) Fail(path, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) Fail(path, "expected a finite number");
        if (d < lo || d > hi) Fail(path, "expected a number from " + Short(lo) + " to " + Short(hi));
        return static_cast<float>(d);
    }
    float NonNegative(const json& v, const std::string& path, double hi = AssetNumberLimit) const
    {
        if (v.is_number() && v.get<double>() < 0) Fail(path, "must not be negative");
        return Number(v, path, 0.0, hi);
    }

    std::int64_t Integer(const json& v, const std::string& path, std::int64_t lo, std::int64_t hi) const
    {
        const std::string range = "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
        if (!v.is_number_integer()) Fail(path, "expected an integer");
        if (v.is_number_unsigned() && v.template get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) Fail(path, range);
        const auto n = v.template get<std::int64_t>();
        if (n < lo || n > hi) Fail(path, range);
        return n;
    }

    bool Bool(const json& v, const std::string& path) const
    {
        if (!v.is_boolean()) Fail(path, "expected true or false");
        return v.template get<bool>();
    }

    std::string Text(const json& v, const std::string& path) const
    {
        if (!v.is_string()) Fail(path, "expected a string");
        std::string s = v.template get<std::string>();
        if (s.empty()) Fail(path, "expected a non-empty string");
        return s;
    }

    // A picture: an svg file under the asset folder, named relative to it.
    std::string Picture(const json& v, const std::string& path) const
    {
        std::string p = Text(v, path);
        const std::string ext = ".svg";
        if (p.size() <= ext.size() || p.compare(p.size() - ext.size(), ext.size(), ext) != 0 || p[0] == '/' ||
            p.find('\\') != std::string::npos || HasParentStep(p))
            Fail(path, "expected an svg path inside the asset folder, like \"svg/cards/slash.svg\"");
        return p;
    }

    // "#RRGGBB" or "#RRGGBBAA".
    Color HexColor(const json& v, const std::string& path) const
    {
        const std::string s = v.is_string() ? v.template get<std::string>() : std::string();
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) Fail(path, "expected a colour as #RRGGBB or #RRGGBBAA");
        unsigned long x = std::stoul(s.substr(1), nullptr, 16);
        if (s.size() == 7) x = (x << 8) | 0xFFu;
        return Color::Hex(static_cast<unsigned>(x));
    }

private:
    static std::string Short(double d)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
    // A ".." step anywhere would leave the asset folder.
    static bool HasParentStep(const std::string& p)
    {
        std::size_t start = 0;
        while (start <= p.size()) {
            std::size_t end = p.find('/', start);
            if (end == std::string::npos) end = p.size();
            if (p.compare(start, end - start, "..") == 0 && end - start == 2) return true;
            start = end + 1;
        }
        return false;
    }
};

} // namespace engine
