// The run: the player's deck, the pools, the enemies of the run and the three records that describe
// it. (This is the part the game flow needs; drafts, rewards and the rebuilt deck follow.)
#pragma once
#include <vector>

#include "cards/CardScriptable.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "progression/Highscores.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Save.h"

namespace Quorvane::Progression {

class ProgressionSystem : public engine::Component {
    QV_WIRED
public:
    static constexpr int FightsBeforeBoss = 4;
    static inline engine::Ref<ProgressionSystem> Instance;

    void Awake() override;
    void Initialize();
    void BeginNewRun();
    void ClearProgression();
    void NextEnemy();

    Save& SaveState() { return _saveState; }
    PersistentSaveInfo& PersistentSave() { return _persistentSave; }
    Quorvane::Progression::Highscores& Highscores() { return _highscores; }
    bool HasActiveRun() const { return _saveState.Day > 0; }
    bool IsBossBattle() const { return _saveState.Day == 5; }
    const std::vector<Deck::Card::CardPtr>& AllPlayerCards() const { return _playerDeck; }

private:
    std::vector<Deck::Card::CardPtr> _playerDeck;
    Save _saveState;
    PersistentSaveInfo _persistentSave;
    Quorvane::Progression::Highscores _highscores;
};

} // namespace Quorvane::Progression
