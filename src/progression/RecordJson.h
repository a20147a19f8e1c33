// How a record's fields become its JSON text and back. Each record lists its fields once, in
// declaration order, in a static `Fields(self, visitor)`; the writer and the reader below visit
// that one list, so the text's member order can never drift from the reading order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/CanonicalJson.h"

namespace Quorvane::Progression::RecordJson {

class Writer {
public:
    explicit Writer(engine::CanonicalJsonWriter& out) : _out(out) {}

    void operator()(const char* name, const std::int32_t& v) { _out.Int(name, v); }
    void operator()(const char* name, const bool& v) { _out.Bool(name, v); }
    void operator()(const char* name, const float& v) { _out.Float(name, v); }
    void operator()(const char* name, const std::vector<std::uint64_t>& v) { _out.UInt64Array(name, v); }
    void operator()(const char* name, const std::vector<std::int32_t>& v) { _out.Int32Array(name, v); }
    // A nested value with its own field list.
    template <class Nested>
    void operator()(const char* name, const Nested& nested)
    {
        engine::CanonicalJsonWriter inner;
        Writer w(inner);
        Nested::Fields(nested, w);
        _out.Object(name, inner);
    }

private:
    engine::CanonicalJsonWriter& _out;
};

// Members that are missing or of another type keep the value they had (the record's default).
class Reader {
public:
    explicit Reader(const nlohmann::json& obj) : _obj(obj) {}

    void operator()(const char* name, std::int32_t& v) { engine::CanonicalJson::ReadInt32(_obj, name, v); }
    void operator()(const char* name, bool& v) { engine::CanonicalJson::ReadBool(_obj, name, v); }
    void operator()(const char* name, float& v) { engine::CanonicalJson::ReadFloat(_obj, name, v); }
    void operator()(const char* name, std::vector<std::uint64_t>& v)
    {
        engine::CanonicalJson::ReadUInt64Array(_obj, name, v);
    }
    void operator()(const char* name, std::vector<std::int32_t>& v)
    {
        engine::CanonicalJson::ReadInt32Array(_obj, name, v);
    }
    template <class Nested>
    void operator()(const char* name, Nested& nested)
    {
        auto it = _obj.find(name);
        if (it == _obj.end() || !it->is_object()) return;
        Reader r(*it);
        Nested::Fields(nested, r);
    }

private:
    const nlohmann::json& _obj;
};

template <class T>
std::string Write(const T& value)
{
    engine::CanonicalJsonWriter out;
    Writer w(out);
    T::Fields(value, w);
    return out.Text();
}

// Reads `text` over `value` (which holds the defaults). False, with a description, when the text is
// not a JSON object at all.
template <class T>
bool Read(const std::string& text, T& value, std::string& error)
{
    nlohmann::json parsed;
    if (!engine::CanonicalJson::Parse(text, parsed, &error)) return false;
    if (!parsed.is_object()) {
        error = "the text is not a JSON object";
        return false;
    }
    Reader r(parsed);
    T::Fields(value, r);
    return true;
}

} // namespace Quorvane::Progression::RecordJson
