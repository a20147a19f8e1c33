// The minigame launcher of a combat screen: it shows the minigame layer, makes the rune of a summon
// kind in its container, hands it the dimming backdrop and the captions, and passes on the score
// callback. One rune plays at a time: the hand stays hidden from the summon card until the summon
// sequence ends, so no second summon can start meanwhile.
#pragma once
#include <functional>
#include <string>

#include "cards/EffectType.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Quorvane::Scenes {
class SummonBuilder;
}

namespace Quorvane {

class MinigameTextAnimations;
class RuneMinigame;

class MinigameManager : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::SummonBuilder;

public:
    using EffectType = Deck::Card::EffectType;

    // Summon_Attack plays the scissors, Summon_Defense the comb, Summon_Status the dye. Any other
    // kind throws std::invalid_argument("Invalid EffectType for Minigame") once the layer is shown.
    RuneMinigame* BeginMinigame(EffectType type, std::function<void(int)> reportScore);
    void SetActive(bool active);
    bool IsActive() const;

    // "Ok", "Well Done", "Excellent" for 0, 1, 2; anything else is empty.
    static std::string ScoreToText(int score);

    // The play that is running (empty between plays).
    RuneMinigame* CurrentMinigame() const { return _current.Get(); }
    engine::Image* Background() const { return _minigameBackground.Get(); }
    MinigameTextAnimations* Captions() const { return _minigameTextAnimations.Get(); }
    engine::RectTransform* RuneParent() const { return _minigameParent.Get(); }

private:
    engine::Ref<engine::Canvas> _minigameCanvas;
    engine::Ref<engine::Image> _minigameBackground;
    engine::Ref<MinigameTextAnimations> _minigameTextAnimations;
    engine::Ref<engine::RectTransform> _minigameParent;
    engine::Template _scissorPrefab;
    engine::Template _combPrefab;
    engine::Template _dyePrefab;
    engine::Ref<RuneMinigame> _current;
};

} // namespace Quorvane
