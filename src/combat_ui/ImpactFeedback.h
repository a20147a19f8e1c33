// What makes a blow felt: the target flashes, the action pauses for a few frames (hit-stop), and
// the damage, guard or healing floats from the target itself in large numbers. It listens to the
// rules' combatant changes; the rules do not know it is there.
#pragma once
#include "combat/characters/CombatantEvents.h"
#include "engine/core/GameObject.h"


namespace Quorvane::Combat::UI {

class ImpactFeedback : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::GameObject> NumberLayer; // a world canvas over the figures
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("NumberLayer", _links.NumberLayer); }

    void OnEnable() override;
    void OnDisable() override;
    // A fight torn down mid-stop must not leave the game standing still.
    void OnDestroy() override { OnDisable(); }

    void OnChange(const CharacterSystem::CombatantChange& change);
    bool IsStopping() const { return _stopping; }

    static constexpr float FlashSeconds = 0.12f;   // real time
    static constexpr float HitStopSeconds = 0.08f; // real time: about five frames
    static constexpr float NumberFloatTime = 1.1f;

private:
    Links _links;
    engine::Routine Flash(engine::Ref<engine::GameObject> target);
    engine::Routine HitStop();
    void FloatNumber(const CharacterSystem::CombatantChange& change);

    float _numberFont = 96.f;
    float _numberRise = 130.f;
    float _numberWobble = 8.f;
    float _numberHeight = 1.1f; // world units above the combatant's place
    int _subscription = 0;
    bool _stopping = false;
    double _stopUntil = 0.0;
};

} // namespace Quorvane::Combat::UI
