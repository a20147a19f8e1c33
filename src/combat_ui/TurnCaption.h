// The caption that tells whose turn it is. It fades in over 0.25 s (out-circ), holds 1 s and fades
// out (in-out-sine); its backing shows at its own strength times the words' alpha. It follows the
// turn system's moments; the rules never touch it.
#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Graphic;
class Label;
} // namespace engine

namespace Quorvane::Combat::UI {

class TurnCaption : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Label> Text;
        engine::Ref<engine::Graphic> Backing;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Text", _links.Text).Require("Backing", _links.Backing);
    }

    static constexpr const char* PlayerTurn = "Your Turn!";
    static constexpr const char* EnemyTurn = "Enemy's Turn...";

    // Listens to the turn's moments from waking until it is destroyed.
    void Awake() override;
    void OnDestroy() override;
    void Show(const std::string& text);

private:
    Links _links;
    // Drawn behind the words so white text reads on a light salon; it follows the words' alpha, and
    // is solid once they are (its shade is the backing's own colour).
    float _backingAlpha = 1.f;
    int _turns = 0;
};

} // namespace Quorvane::Combat::UI
