// The settings panel's game-speed choice: one button a speed, the chosen one lit.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Quorvane::Core {

class GameSpeedRow : public engine::Component {
public:
    // The buttons' pictures, 1× first.
    struct Links {
        std::vector<engine::Ref<engine::Image>> Buttons;
    };
    void Wire(Links links) { _buttons = std::move(links.Buttons); }
    void CheckLinks(engine::LinkCheck& check) const override { check.RequireEach("Buttons", _buttons); }

    void OnEnable() override { Refresh(); }
    void Choose(int speed);
    void Refresh();

private:
    std::vector<engine::Ref<engine::Image>> _buttons;
};

} // namespace Quorvane::Core
