// A row of the settings panel where one of a few options is chosen (the game speed, the text size):
// one button an option, the chosen one lit.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Quorvane::Core {

class ChoiceRow : public engine::Component {
public:
    struct Links {
        std::vector<engine::Ref<engine::Image>> Buttons; // the options' pictures, first option first
        std::function<int()> Chosen;                     // the index of the option in force
        std::function<void(int)> Choose;                 // puts the option of an index in force
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.RequireEach("Buttons", _links.Buttons).Require("Chosen", _links.Chosen).Require("Choose", _links.Choose);
    }

    void OnEnable() override { Refresh(); }
    void Choose(int index);
    void Refresh();

private:
    Links _links;
};

} // namespace Quorvane::Core
