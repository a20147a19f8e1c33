// The --input script parser: any text is either a list of events or a ScriptError.
#include "FuzzSupport.h"
#include "core/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        Quorvane::Core::ParseInputScript(fuzz::Text(data, size));
    } catch (const Quorvane::Core::ScriptError&) {
    }
    return 0;
}
