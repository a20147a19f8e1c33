// The difficulty slider's label on the opening pose-card choice: a name, a picture and a colour for
// each of the three difficulties.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Label;
class Slider;
} // namespace engine

namespace Quorvane {

class SwitchHandle : public engine::Component {
public:
    struct Links {
        engine::SpritePtr Easy;
        engine::SpritePtr Medium;
        engine::SpritePtr Hard;
        engine::Ref<engine::Slider> Slider;
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Label> Text;
        engine::Color EasyColor = engine::Color::White();
        engine::Color MediumColor = engine::Color::White();
        engine::Color HardColor = engine::Color::White();
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Slider", _links.Slider)
            .Require("Icon", _links.Icon)
            .Require("Text", _links.Text);
    }

    static constexpr const char* EasyText = "NORMAL";
    static constexpr const char* MediumText = "INTERMEDIATE";
    static constexpr const char* HardText = "MASTER";

    // The slider's value-changed action: 1 intermediate, 2 master, anything else normal.
    void OnChanged();

private:
    Links _links;
};

} // namespace Quorvane
