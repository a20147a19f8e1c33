// The preference store's file format: a text the reader accepts is written out as a text that
// reads back to the same values, and writing is stable.
#include "FuzzSupport.h"
#include "engine/services/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::map<std::string, std::string> values, again;
    std::string why;
    if (!engine::PrefsStore::ParseText(fuzz::Text(data, size), values, why)) return 0;
    const std::string written = engine::PrefsStore::FormatText(values);
    if (!engine::PrefsStore::ParseText(written, again, why)) fuzz::Broken("a written store does not parse");
    if (again != values) fuzz::Broken("a written store reads back to other values");
    if (engine::PrefsStore::FormatText(again) != written) fuzz::Broken("writing a store is not stable");
    return 0;
}
