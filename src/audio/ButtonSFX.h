// The click sound of a button, by the kind of button it is.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class Button;
}

namespace Quorvane {

enum class ButtonSFXType : int { DeckView = 0, DraftCard = 1, General = 2 };

class ButtonSFX : public engine::Component {

public:
    // Takes the button of its own object and plays the click on every press.
    void Start() override;
    void SetType(ButtonSFXType type) { _sfxType = type; }

private:
    engine::Ref<engine::Button> _button;
    ButtonSFXType _sfxType = ButtonSFXType::General;
};

} // namespace Quorvane
