// The compact, canonical JSON of stored records. Writing is ours (members in the order they are
// added, no spaces, one written form per value) so that a text read back and written again gives
// the same characters; reading goes through nlohmann::json and never throws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class CanonicalJson {
public:
    // Shortest text that reads back (strtof, and strtod narrowed to float as the reader does) to
    // exactly `value`. Whole values are written as integers ("1", "-20"), minus zero as "-0.0",
    // non-finite values as "null" (which no reader accepts as a float, so such a record is refused).
    static std::string FormatFloat(float value);

    // Appends `text` as a JSON string literal with quotes. Bytes that are not valid UTF-8 become
    // U+FFFD so the result always parses.
    static void AppendString(std::string& out, const std::string& text);

    // Parses without throwing. False (with a description in `error`) for malformed text.
    static bool Parse(const std::string& text, nlohmann::json& out, std::string* error = nullptr);

    // Readers of one member. Each returns false and leaves `out` unchanged when the member is
    // missing or is not exactly representable in the target type; they never throw.
    static bool ReadInt32(const nlohmann::json& obj, const char* name, std::int32_t& out);
    static bool ReadBool(const nlohmann::json& obj, const char* name, bool& out);
    static bool ReadFloat(const nlohmann::json& obj, const char* name, float& out);
    static bool ReadUInt64Array(const nlohmann::json& obj, const char* name, std::vector<std::uint64_t>& out);
    static bool ReadInt32Array(const nlohmann::json& obj, const char* name, std::vector<std::int32_t>& out);
};

// Writes one object, members in the order of the calls.
class CanonicalJsonWriter {
public:
    CanonicalJsonWriter() { _text.push_back('{'); }

    CanonicalJsonWriter& Int(const char* name, std::int64_t value);
    CanonicalJsonWriter& Bool(const char* name, bool value);
    CanonicalJsonWriter& Float(const char* name, float value);
    CanonicalJsonWriter& String(const char* name, const std::string& value);
    CanonicalJsonWriter& UInt64Array(const char* name, const std::vector<std::uint64_t>& values);
    CanonicalJsonWriter& Int32Array(const char* name, const std::vector<std::int32_t>& values);
    // A nested object, already written by another writer.
    CanonicalJsonWriter& Object(const char* name, const CanonicalJsonWriter& nested);

    // The finished text; the writer can be read more than once.
    std::string Text() const { return _text + '}'; }

private:
    void Key(const char* name);
    std::string _text;
    bool _first = true;
};

} // namespace engine
