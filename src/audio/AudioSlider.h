// A volume slider of the settings panel: the master level, the music or the sound effects.
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Slider;
}
namespace Quorvane::Scenes {
class MenuScene;
}

namespace Quorvane::Audio {

enum class AudioSources : int { AllSources = 0, Music = 1, SoundEffects = 2 };

class AudioSlider : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::MenuScene;

public:
    // Ties the slider to its level on the audio manager, then shows the stored level.
    void Start() override;

private:
    engine::Ref<engine::Slider> _slider;
    AudioSources _audioSource = AudioSources::AllSources;
};

} // namespace Quorvane::Audio
