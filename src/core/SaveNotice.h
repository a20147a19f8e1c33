// A strip at the top of every screen while the store cannot be written: the player learns that
// progress is at risk, play goes on (nothing is blocked or pressed through it), and the store is
// asked to write again every few seconds so nothing is lost once the disk takes files again.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Quorvane::Core {

class SaveNotice : public engine::Component {
public:
    static constexpr const char* DeviceFullText = "Progress can't be saved: the device is full";
    static constexpr const char* FailingText = "Progress can't be saved: the data folder cannot be written";
    static constexpr float RetrySeconds = 2.f;

    struct Links {
        engine::Ref<engine::GameObject> Strip; // shown while the store cannot be written
        engine::Ref<engine::Label> Text;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Strip", _links.Strip).Require("Text", _links.Text);
    }

    void Update() override;
    bool Showing() const;

private:
    Links _links;
    float _sinceRetry = 0.f;
};

} // namespace Quorvane::Core
