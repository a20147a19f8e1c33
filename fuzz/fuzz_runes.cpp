// The rune loader: any text is either a rune or a CatalogueError.
#include "FuzzSupport.h"
#include "cards/Catalogue.h"
#include "summon/RuneCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        Quorvane::Minigame::RuneCatalogue::Parse(fuzz::Text(data, size), "runes/fuzz.json");
    } catch (const Quorvane::CatalogueError&) {
    }
    return 0;
}
