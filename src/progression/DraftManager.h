// The card draft after a won ordinary fight: three cards from the run's draft pool, or after the
// fourth fight three special rewards, on a panel of the combat scene. Confirming one applies it and
// hands control back to the turn loop (once the remove-card reward, if taken, has had its card).
// The panel fades in after the victory panel has had a moment of its own; the offers wait a little
// longer still, in real time, so that a tap meant for the fight cannot take a card unseen.
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class CanvasGroup;
class Label;
} // namespace engine
namespace Quorvane::Combat {
class TurnSystem;
}
namespace Quorvane::Scenes {
class CombatScene;
}

namespace Quorvane::Progression {

class DraftCard;

class DraftManager : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    static constexpr const char* CardPrompt = "Choose A Card";
    static constexpr const char* RewardPrompt = "Choose A Special Reward";
    static constexpr float FadeDelay = 2.5f;
    static constexpr float FadeDuration = 2.f;
    static constexpr float SelectDelay = 3.5f;

    // Opens the draft; the turn loop then waits for its EndCardDraft.
    void LoadCardDraft();
    // The end of the draft: the panel goes, the removal (if any) is waited for, the turn loop is told.
    void EndCardDraft();

private:
    engine::Routine EndOfDraft();

    engine::Ref<Quorvane::Combat::TurnSystem> _turnSystem;
    engine::Ref<engine::CanvasGroup> _draftCanvas;
    engine::Ref<engine::Label> _prompt;
    engine::Ref<DraftCard> _leftCard;
    engine::Ref<DraftCard> _middleCard;
    engine::Ref<DraftCard> _rightCard;
    bool _ending = false;
};

} // namespace Quorvane::Progression
