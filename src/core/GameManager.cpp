/*
 * Switches the game between menu, calendar and combat. Each switch adjusts the deck viewer, music
 * and settings gear, records the new state and then loads the scene. The state changes before the
 * load is started, so a repeated request finds it already set and loads nothing twice. The end of
 * a fight updates the progression first and then takes one of the other two switches.
 */
#include "core/GameManager.h"

#include "audio/AudioManager.h"
#include "core/SceneManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Saturating.h"
#include "hand/DisplayDeckManager.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Core {

using Audio::AudioManager;
using Audio::MusicClips;

namespace {
void SetMusic(MusicClips clip)
{
    // Without an audio manager the request is dropped, so a switch still goes through.
    if (AudioManager::Instance) AudioManager::Instance->SetMusic(clip);
}
DisplayDeckManager* DeckViewer() { return DisplayDeckManager::Instance.Get(); }
SettingsManager* SettingsPanel() { return SettingsManager::Instance.Get(); }
} // namespace

const char* GameManager::StateName(GameState s)
{
    switch (s) {
    case GameState::None: return "None";
    case GameState::Menu: return "Menu";
    case GameState::Combat: return "Combat";
    case GameState::Calendar: return "Calendar";
    }
    return "None";
}

void GameManager::Awake()
{
    if (auto* d = DeckViewer()) d->DisplayButtonActive(false);
    // An instance that does not get the claim keeps the state None.
    if (!ClaimInstance()) return;
    _state = GameState::Menu;
}

void GameManager::Start()
{
    _links.Progression->Initialize();
}

void GameManager::OpenCalendar()
{
    // A second request while the scene still loads ends here, as the state is set before the load.
    if (_state == GameState::Calendar) return;
    if (auto* d = DeckViewer()) {
        std::vector<Deck::Card::CardPtr> cards;
        for (const auto& c : _links.Progression->AllPlayerCards()) cards.push_back(c);
        d->SetAvailableDeck(cards);
        d->HideDeck();
    }
    if (auto* s = SettingsPanel()) s->SetGearActive(true);
    // Coming from the menu, the music is left as it is.
    if (_state != GameState::Menu) SetMusic(MusicClips::Menu);
    _state = GameState::Calendar;
    if (SceneManager::Instance) StartRoutine(SceneManager::Instance->LoadSceneAsync(SceneManager::CALENDAR_MENU_SCENE));
}

void GameManager::GoToMenu()
{
    if (_state == GameState::Menu) return;
    if (auto* d = DeckViewer()) {
        // A removal left open ends here: the menu keeps nothing of the screen it leaves.
        if (d->IsCardRemoval()) d->EndCardRemoval();
        d->DisplayButtonActive(false);
        d->HideDeck();
    }
    SetMusic(MusicClips::Menu);
    if (auto* s = SettingsPanel()) s->SetGearActive(false);
    _state = GameState::Menu;
    if (SceneManager::Instance) StartRoutine(SceneManager::Instance->LoadSceneAsync(SceneManager::MENU_SCENE));
}

void GameManager::BeginCombatRoutine()
{
    if (auto* d = DeckViewer()) d->DisplayButtonActive(true);
    StartRoutine(CombatEntry());
}

// The state test comes late: a call during combat still sets the music, hides the deck and shows
// the gear, but does not load the scene again.
engine::Routine GameManager::CombatEntry()
{
    // Day 5 is the boss fight; it only picks the music here.
    bool boss = _links.Progression->SaveState().Day == 5;
    SetMusic(boss ? MusicClips::BossBattle : MusicClips::Battle);
    if (auto* d = DeckViewer()) d->HideDeck();
    if (auto* s = SettingsPanel()) {
        s->InBattleScene(true);
        s->SetGearActive(true);
    }
    if (_state == GameState::Combat) co_return;
    _state = GameState::Combat;
    if (SceneManager::Instance) co_await SceneManager::Instance->LoadSceneAsync(SceneManager::COMBAT_SCENE);
}

void GameManager::EndCombat(bool playerHasWon) { StartRoutine(EndOfFight(playerHasWon)); }

engine::Routine GameManager::EndOfFight(bool playerHasWon)
{
    // Only the first report of a fight's end counts: it moves the state out of Combat, so another
    // one changes no progress.
    if (_state != GameState::Combat) co_return;
    if (playerHasWon) {
        // Goes before OpenCalendar, which reads the player's cards from the progression.
        _links.Progression->NextEnemy();
        SetMusic(MusicClips::Menu);
        OpenCalendar();
        _state = GameState::Calendar;
    } else {
        _links.Progression->CountRunEnding(Progression::ProgressionSystem::RunEnding::Lost);
        _links.Progression->ClearProgression();
        GoToMenu();
        _state = GameState::Menu;
    }
    co_return;
}

} // namespace Quorvane::Core
