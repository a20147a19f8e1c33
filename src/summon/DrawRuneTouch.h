// The finger follower of the rune minigame: a small touch area (and, if wanted, a finger image)
// that sits under the first touch on the screen. Its trigger collider is what hits the vertices,
// and it is on only while the screen is touched, so nothing is hit between strokes. Its object
// carries the tag "DrawRune", which is how the vertices know it.
//
// The anchored position is the touch measured from the screen centre in pixels, so the follower's
// parent must lay its children out in screen pixels about the centre (see ScreenPixelSpace).
#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UI.h"


class DrawRuneTouch : public engine::Component {
public:
    struct Links {
        bool ShowFingerTouch = false;
    };
    void Wire(Links links) { _links = std::move(links); }

    void Start() override;
    void Update() override;

    engine::Collider2D* TouchArea() const { return _collider.Get(); }
    engine::Vec3 Offset() const { return _offset; }

private:
    Links _links;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<engine::Image> _image;
    engine::Vec3 _offset{0, 0, 0};
};
