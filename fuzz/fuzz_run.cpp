// The catalogue loader fed run.json texts.
#include "CatalogueFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::LoadCatalogueWith(&Quorvane::Catalogue::Texts::run, data, size);
    return 0;
}
