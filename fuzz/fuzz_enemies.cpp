// The catalogue loader fed enemies.json texts.
#include "CatalogueFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::LoadCatalogueWith(&Quorvane::Catalogue::Texts::enemies, data, size);
    return 0;
}
