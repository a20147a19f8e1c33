// The catalogue loader with one of its three files replaced by the input and the game's other
// files as they are: any text is either a catalogue or a CatalogueError.
#pragma once
#include "FuzzSupport.h"
#include "cards/Catalogue.h"

namespace fuzz {

inline void LoadCatalogueWith(std::optional<std::string> Quorvane::Catalogue::Texts::*file, const std::uint8_t* data,
                              std::size_t size)
{
    static const Quorvane::Catalogue::Texts game{AssetText("cards.json"), AssetText("enemies.json"),
                                                 AssetText("run.json")};
    Quorvane::Catalogue::Texts texts = game;
    texts.*file = Text(data, size);
    try {
        Quorvane::Catalogue::Load(QUORVANE_SOURCE_ASSETS, texts);
    } catch (const Quorvane::CatalogueError&) {
    }
}

} // namespace fuzz
