// A number label whose changes float away from it as small labels ("+3", "-2") that rise, wobble
// and fade.
//
// The floating labels are made under `_links.FloatLayer` (the widget's canvas by default: the label's
// parent), at the number's place. A badge's number therefore floats on after its badge shrinks and
// hides: the "-5" of a broken guard is read in full.
#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Label;
}

namespace Quorvane {

class TextValueChanger : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Label> Number;
        engine::Ref<engine::GameObject> FloatLayer; // else the number's parent
        engine::Template FloatingText;              // else a plain label
        float FloatDistance = 25.f;
        float Wobble = 0.3f;
        engine::Color Color = engine::Color::White();
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Number", _links.Number);
    }

    // Reads the number the label shows; a label that is not a number starts at 0.
    void Awake() override;

    engine::Color Color() const { return _links.Color; }
    void Color(engine::Color c) { _links.Color = c; }
    int Value() const { return _value; }
    // Floats the change (when the label is on and the value differs), then shows the new value.
    void Value(int value);
    void SetValueWithoutFloating(int value);
    bool IsActive() const;
    void IsActive(bool active);

    engine::Label* ValueText() const { return _links.Number.Get(); }
    // The text of a change: "+3", "-2".
    static std::string ChangeText(int difference);

private:
    Links _links;
    void Float(int difference);
    void Spawn(engine::GameObject* layer, engine::Vec2 start, engine::Color color, int difference, bool shadow);

    float _floatTime = 2.f;
    int _value = 0;
};

} // namespace Quorvane
