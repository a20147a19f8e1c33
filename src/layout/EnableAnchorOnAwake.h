// Scenes keep their anchors switched off while they are built, so the editor's placement is what a
// builder sees; this switches the object's anchor on as the object wakes.
#pragma once
#include "engine/core/GameObject.h"
#include "layout/AnchorType.h"

namespace Quorvane {

class EnableAnchorOnAwake : public engine::Component {
public:
    void Awake() override;
};

// A placement aid for the scene's author: it records where an object was meant to be pinned and does
// nothing while the game runs.
class Anchor : public engine::Component {
public:
    struct Links {
        engine::Vec2 Position{0, 0};
        AnchorType Type = AnchorType::MiddleCenter;
    };
    void Wire(Links links) { _links = links; }
    engine::Vec2 Position() const { return _links.Position; }
    AnchorType Type() const { return _links.Type; }

private:
    Links _links;
};

// Writes the screen's size in pixels to the log when it starts: a quick look at what a device reports.
class TestDims : public engine::Component {
public:
    void Start() override;
};

} // namespace Quorvane
