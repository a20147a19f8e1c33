// The keyword pop-up: one short glossary line beside a hovered card (and the label the combat
// tooltips reuse). A glossary text that starts with "DEV" marks a kind without an entry yet; the
// pop-up refuses it and keeps what it showed, so a missing entry never reaches the player.
#pragma once
#include <string>

#include "cards/EffectType.h"
#include "engine/core/GameObject.h"

namespace engine {
class Label;
}

namespace Quorvane::Combat::UI {

class HoverTooltip : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Label> Text;
    };
    void Wire(Links links) { _links = std::move(links); }

    // The glossary entry of a keyword, word for word; the "DEV" placeholder for a kind without one.
    static std::string GetStringByEffectType(Quorvane::Deck::Card::EffectType type);

    // False, with the label untouched, for a placeholder ("DEV..."); otherwise shows the text.
    bool UpdateTooltipText(const std::string& Tooltip);

    // What the pop-up shows now (empty without a label).
    std::string Text() const;
    // The fight's widgets share one pop-up: it shows for the widget that asked last, and only that
    // widget's leave hides it.
    void ShowFor(const engine::Object* owner);
    void HideFor(const engine::Object* owner);
    bool IsShown() const;

private:
    Links _links;
    const engine::Object* _owner = nullptr;
};

} // namespace Quorvane::Combat::UI
