// The catalogue loader fed cards.json texts.
#include "CatalogueFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::LoadCatalogueWith(&Quorvane::Catalogue::Texts::cards, data, size);
    return 0;
}
