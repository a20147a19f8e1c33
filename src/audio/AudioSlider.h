// A volume slider of the settings panel: the master level, the music or the sound effects.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class Slider;
}

namespace Quorvane::Audio {

enum class AudioSources : int { AllSources = 0, Music = 1, SoundEffects = 2 };

class AudioSlider : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Slider> Slider;
        AudioSources Source = AudioSources::AllSources;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Slider", _links.Slider); }

    // Ties the slider to its level on the audio manager, then shows the stored level.
    void Start() override;

private:
    Links _links;
};

} // namespace Quorvane::Audio
