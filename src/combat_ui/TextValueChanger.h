// A number label whose changes float away from it as small labels ("+3", "-2") that rise, wobble
// and fade.
//
// The floating labels are made under `_floatLayer` (the widget's canvas by default: the label's
// parent), at the number's place. A badge's number therefore floats on after its badge shrinks and
// hides: the "-5" of a broken guard is read in full.
#pragma once
#include <string>

#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Label;
}
namespace Quorvane::Scenes {
class CombatScene;
}

namespace Quorvane {

class TextValueChanger : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    // Reads the number the label shows; a label that is not a number starts at 0.
    void Awake() override;

    engine::Color Color() const { return _color; }
    void Color(engine::Color c) { _color = c; }
    int Value() const { return _value; }
    // Floats the change (when the label is on and the value differs), then shows the new value.
    void Value(int value);
    void SetValueWithoutFloating(int value);
    bool IsActive() const;
    void IsActive(bool active);

    engine::Label* ValueText() const { return _valueText.Get(); }
    // The text of a change: "+3", "-2".
    static std::string ChangeText(int difference);

private:
    void Float(int difference);
    void Spawn(engine::GameObject* layer, engine::Vec2 start, engine::Color color, int difference, bool shadow);

    engine::Ref<engine::Label> _valueText;
    engine::Template _floatingTextPrefab;
    float _floatTime = 2.f;
    float _floatDistance = 25.f;
    float _oscillationAmplitude = 0.3f;
    engine::Color _color = engine::Color::White();
    int _value = 0;
    engine::Ref<engine::GameObject> _floatLayer;
};

} // namespace Quorvane
