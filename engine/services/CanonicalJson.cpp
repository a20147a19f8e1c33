/*
 * Writes flat or nested JSON records as compact text and reads them back with strict type and
 * range checks. CanonicalJsonWriter appends each member straight to one string, taking the text of
 * floats and strings from CanonicalJson, so members come out in call order. On the way back, Parse
 * turns text into a json tree, and the Read functions each look up one member and convert it.
 * Failures are reported as false, and results are stored only once the conversion or parse has
 * succeeded.
 */
#include "engine/services/CanonicalJson.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid (the same strict
// rules the parser applies: no overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t Utf8Length(const std::string& s, std::size_t i)
{
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The index is tested before the byte is read, so a sequence cut off by the end of the string
    // counts as invalid instead of reading past it.
    auto cont = [&](std::size_t k, unsigned lo, unsigned hi) {
        return k < s.size() && at(k) >= lo && at(k) <= hi;
    };
    unsigned c = at(i);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte's range narrows for two leads: E0 80 would be an overlong form, and ED
        // A0 80 would be the surrogate U+D800.
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 90 80 80 is U+10000, the first code point needing four bytes, and F4 8F BF BF is
        // U+10FFFF, the last one there is.
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2, 0x80, 0xBF) && cont(i + 3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool ReadsBackAs(const char* text, float value)
{
    // The reader goes through strtod and narrows; check that path as well as strtof so a rare
    // double rounding can never make a written text read back as a neighbouring float.
    return std::strtof(text, nullptr) == value && static_cast<float>(std::strtod(text, nullptr)) == value;
}

// The pointer returned points into `obj`, so it is good only while `obj` lives and is not changed.
const nlohmann::json* Member(const nlohmann::json& obj, const char* name)
{
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(name);
    return it == obj.end() ? nullptr : &*it;
}

bool ToInt32(const nlohmann::json& v, std::int32_t& out)
{
    // Unsigned values must be tested first, because is_number_integer is true for them as well.
    // Read as int64, 18446744073709551615 would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }
    return false;
}

bool ToUInt64(const nlohmann::json& v, std::uint64_t& out)
{
    if (v.is_number_unsigned()) {
        out = v.get<std::uint64_t>();
        return true;
    }
    // Parsed non-negative numbers are stored as unsigned, so this takes signed ones that happen
    // not to be negative, such as the text "-0".
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0) {
        out = static_cast<std::uint64_t>(v.get<std::int64_t>());
        return true;
    }
    return false;
}

template <class T, class Convert>
bool ReadArray(const nlohmann::json& obj, const char* name, std::vector<T>& out, Convert convert)
{
    const nlohmann::json* m = Member(obj, name);
    if (!m || !m->is_array()) return false;
    // Collected apart from `out`, so one bad element refuses the whole array and leaves the
    // caller's vector as it was. An empty array succeeds and empties `out`.
    std::vector<T> values;
    values.reserve(m->size());
    for (const auto& e : *m) {
        T v{};
        if (!convert(e, v)) return false;
        values.push_back(v);
    }
    out = std::move(values);
    return true;
}

template <class T>
void AppendIntegers(std::string& out, const std::vector<T>& values)
{
    out.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out.push_back(',');
        out += std::to_string(values[i]);
    }
    out.push_back(']');
}

} // namespace

std::string CanonicalJson::FormatFloat(float value)
{
    if (!std::isfinite(value)) return "null";
    // Both zeros compare equal to 0, so the sign bit tells them apart. The fraction in "-0.0"
    // makes the parser store a float; "-0" would be read as an integer and lose its sign.
    if (value == 0.f) return std::signbit(value) ? "-0.0" : "0";
    char buf[64];
    double d = value;
    // Keeps whole values out of the loop below, where 20 would come out at precision 1 as "2e+01".
    // From 1e15 up the loop is used, and 1e20f gives "1e+20".
    if (std::trunc(d) == d && std::fabs(d) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    // The first precision that reads back wins: 0.1f stops at "0.1", while a third needs eight
    // digits, "0.33333334".
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (ReadsBackAs(buf, value)) return buf;
    }
    // The double itself, exactly; narrowing it gives the float back by construction.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

void CanonicalJson::AppendString(std::string& out, const std::string& text)
{
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t n = Utf8Length(text, i);
            if (n == 0) {
                // Only one byte is skipped, so scanning resumes at the very next one and valid
                // text after the damage is kept. A lone E2 82 at the end gives two replacements.
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        ++i;
    }
    out.push_back('"');
}

bool CanonicalJson::Parse(const std::string& text, nlohmann::json& out, std::string* error)
{
    // The parser keeps the last of two equal keys; we never write one, so a second is damage and
    // the text is refused rather than one of the values silently dropped.
    std::vector<std::set<std::string>> keys;
    std::string duplicate;
    bool hasDuplicate = false;
    auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) keys.emplace_back();
        else if (event == E::object_end && !keys.empty()) keys.pop_back();
        else if (event == E::key && !keys.empty() && !hasDuplicate) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!keys.back().insert(key).second) {
                hasDuplicate = true;
                duplicate = key;
            }
        }
        // Returning false would make the parser drop the value, so a duplicate is only noted here
        // and refused after parsing. Malformed text later on therefore reports the parser's error
        // instead.
        return true;
    };
    try {
        nlohmann::json parsed = nlohmann::json::parse(text, watch);
        if (hasDuplicate) {
            if (error) *error = "the key \"" + duplicate + "\" appears twice";
            return false;
        }
        out = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool CanonicalJson::ReadInt32(const nlohmann::json& obj, const char* name, std::int32_t& out)
{
    const nlohmann::json* m = Member(obj, name);
    return m && ToInt32(*m, out);
}

bool CanonicalJson::ReadBool(const nlohmann::json& obj, const char* name, bool& out)
{
    const nlohmann::json* m = Member(obj, name);
    if (!m || !m->is_boolean()) return false;
    out = m->get<bool>();
    return true;
}

bool CanonicalJson::ReadFloat(const nlohmann::json& obj, const char* name, float& out)
{
    const nlohmann::json* m = Member(obj, name);
    if (!m) return false;
    // FormatFloat writes 1.0 as "1", which parses as an integer, so integer kinds must be accepted
    // here too. Even the largest uint64, about 1.8e19, is well inside the float range and needs no
    // limit check.
    if (m->is_number_unsigned()) {
        out = static_cast<float>(m->get<std::uint64_t>());
        return true;
    }
    if (m->is_number_integer()) {
        out = static_cast<float>(m->get<std::int64_t>());
        return true;
    }
    if (m->is_number_float()) {
        double d = m->get<double>();
        // Narrowing a double beyond the float range is undefined; only values that round to a
        // finite float (below FLT_MAX plus half its last step) are taken.
        static const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
        // The limit itself is excluded: it lies halfway between FLT_MAX and 2^128, and that tie
        // would round to infinity.
        if (!std::isfinite(d) || std::fabs(d) >= limit) return false;
        out = static_cast<float>(d);
        return true;
    }
    return false;
}

bool CanonicalJson::ReadUInt64Array(const nlohmann::json& obj, const char* name, std::vector<std::uint64_t>& out)
{
    return ReadArray(obj, name, out, ToUInt64);
}

bool CanonicalJson::ReadInt32Array(const nlohmann::json& obj, const char* name, std::vector<std::int32_t>& out)
{
    return ReadArray(obj, name, out, ToInt32);
}

// Must be followed by exactly one value, or the text is no longer valid JSON. Names are not
// checked for repeats, so callers give each one once; Parse refuses an object holding a name
// twice.
void CanonicalJsonWriter::Key(const char* name)
{
    if (!_first) _text.push_back(',');
    _first = false;
    CanonicalJson::AppendString(_text, name);
    _text.push_back(':');
}

CanonicalJsonWriter& CanonicalJsonWriter::Int(const char* name, std::int64_t value)
{
    Key(name);
    _text += std::to_string(value);
    return *this;
}

CanonicalJsonWriter& CanonicalJsonWriter::Bool(const char* name, bool value)
{
    Key(name);
    _text += value ? "true" : "false";
    return *this;
}

CanonicalJsonWriter& CanonicalJsonWriter::Float(const char* name, float value)
{
    Key(name);
    _text += CanonicalJson::FormatFloat(value);
    return *this;
}

CanonicalJsonWriter& CanonicalJsonWriter::String(const char* name, const std::string& value)
{
    Key(name);
    CanonicalJson::AppendString(_text, value);
    return *this;
}

CanonicalJsonWriter& CanonicalJsonWriter::UInt64Array(const char* name, const std::vector<std::uint64_t>& values)
{
    Key(name);
    AppendIntegers(_text, values);
    return *this;
}

CanonicalJsonWriter& CanonicalJsonWriter::Int32Array(const char* name, const std::vector<std::int32_t>& values)
{
    Key(name);
    AppendIntegers(_text, values);
    return *this;
}

// Text() supplies the closing brace and the result is copied in, so members added to `nested`
// afterwards do not show up here.
CanonicalJsonWriter& CanonicalJsonWriter::Object(const char* name, const CanonicalJsonWriter& nested)
{
    Key(name);
    _text += nested.Text();
    return *this;
}

} // namespace engine
