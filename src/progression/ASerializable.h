// Base of every stored record: its storage key, its default and its compact JSON text.
// T is the record itself; it has a parameterless constructor that sets the defaults and a static
// `Fields(self, visitor)` listing its fields in declaration order.
#pragma once
#include <string>

#include "progression/RecordJson.h"

namespace Quorvane::Progression {

template <class T>
class ASerializable {
public:
    virtual ~ASerializable() = default;

    // A new record with the defaults.
    static T Default() { return T(); }

    // The storage key.
    std::string SaveLoc() const { return GetSaveLoc(); }

    virtual std::string ToJSON_QV() const { return RecordJson::Write(GetSerializableObject()); }

    // A new record read from `json`; this one is left as it is. Text that is not a JSON object gives
    // the default record; it never throws.
    virtual T FromJSON_QV(const std::string& json) const
    {
        T record;
        std::string error;
        TryFromJSON(json, record, error);
        return record;
    }

    virtual std::string ToString() const { return ToJSON_QV(); }

    virtual std::string GetSaveLoc() const = 0;
    virtual const T& GetSerializableObject() const = 0;

    // The reading behind FromJSON_QV, for callers that report what went wrong. `record` is reset
    // to the default first.
    static bool TryFromJSON(const std::string& json, T& record, std::string& error)
    {
        record = T();
        if (RecordJson::Read(json, record, error)) return true;
        record = T();
        return false;
    }

    bool operator==(const ASerializable&) const = default;

protected:
    ASerializable() = default;
    ASerializable(const ASerializable&) = default;
    ASerializable& operator=(const ASerializable&) = default;
};

} // namespace Quorvane::Progression
