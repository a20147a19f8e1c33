// Reading the fields of a JSON asset file with errors that name the file, the field path and what
// was expected. Each asset kind throws its own error type.
#pragma once
#include <cmath>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

template <class Error>
struct JsonFieldReader {
    using json = nlohmann::json;
    const std::string& source;

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const
    {
        throw Error(source + ": " + (path.empty() ? "" : path + ": ") + what);
    }
    void Keys(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) const
    {
        if (!obj.is_object()) Fail(path, "expected an object");
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) Fail(path.empty() ? it.key() : path + "." + it.key(), "unknown field");
        }
    }
    float Number(const json& v, const std::string& path) const
    {
        if (!v.is_number()) Fail(path, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) Fail(path, "expected a finite number");
        return static_cast<float>(d);
    }
    // "#RRGGBB" or "#RRGGBBAA".
    Color HexColor(const json& v, const std::string& path) const
    {
        const std::string s = v.is_string() ? v.get<std::string>() : std::string();
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) Fail(path, "expected a colour as #RRGGBB or #RRGGBBAA");
        unsigned long x = std::stoul(s.substr(1), nullptr, 16);
        if (s.size() == 7) x = (x << 8) | 0xFFu;
        return Color::Hex(static_cast<unsigned>(x));
    }
};

} // namespace engine
