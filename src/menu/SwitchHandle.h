// The difficulty slider's label on the opening pose-card choice: a name, a picture and a colour for
// each of the three difficulties.
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Label;
class Slider;
} // namespace engine
namespace Quorvane::Scenes {
class CalendarScene;
}

namespace Quorvane {

class SwitchHandle : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CalendarScene;

public:
    static constexpr const char* EasyText = "NORMAL";
    static constexpr const char* MediumText = "INTERMEDIATE";
    static constexpr const char* HardText = "MASTER";

    // The slider's value-changed action: 1 intermediate, 2 master, anything else normal.
    void OnChanged();

private:
    engine::SpritePtr _easy;
    engine::SpritePtr _medium;
    engine::SpritePtr _hard;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Image> _img;
    engine::Ref<engine::Label> _text;
    engine::Color _easyColor = engine::Color::White();
    engine::Color _medColor = engine::Color::White();
    engine::Color _hardColor = engine::Color::White();
};

} // namespace Quorvane
