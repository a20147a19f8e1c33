// The keyword glossary: the short explanation that pops up beside a card for each of its keywords.
// A text starting with "DEV" is a placeholder for a kind without an entry; the pop-up refuses it.
#pragma once
#include <string>

#include "cards/EffectType.h"

namespace Quorvane::Combat::UI {

std::string GlossaryText(Quorvane::Deck::Card::EffectType type);

} // namespace Quorvane::Combat::UI
