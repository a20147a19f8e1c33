#include "scenes/SceneBuilder.h"

#include "audio/AudioManager.h"
#include "core/App.h"
#include "core/GameManager.h"
#include "core/SceneManager.h"
#include "core/SettingsManager.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "hand/DisplayDeckManager.h"
#include "progression/ProgressionSystem.h"
#include "scenes/Ui.h"

namespace Quorvane::Scenes {

using namespace engine;
using Core::GameManager;

namespace {
GameManager* GM() { return GameManager::Instance.Get(); }

GameObject* MakeCamera(Color background)
{
    GameObject* g = GameObject::Create("Main Camera");
    g->tag = "MainCamera";
    auto* cam = g->AddComponent<Camera>();
    cam->orthographicSize = 5.4f;
    cam->backgroundColor = background;
    return g;
}
} // namespace

void SceneBuilder::RegisterAll()
{
    SortingLayers::Set({"Background", "Default", "Characters", "Effects", "Foreground", "UI", "End Screen"});
    Resources::Register(Template{"App", [](GameObject& app) { BuildApp(app); }});
    engine::SceneManager::RegisterScene(Quorvane::SceneManager::MENU_SCENE, "MainMenu", BuildMenu);
    engine::SceneManager::RegisterScene(Quorvane::SceneManager::COMBAT_SCENE, "Combat", BuildCombat);
    engine::SceneManager::RegisterScene(Quorvane::SceneManager::CALENDAR_MENU_SCENE, "Calendar", BuildCalendar);
}

void SceneBuilder::BuildApp(GameObject& app)
{
    // Wake order matters: the deck viewer registers before the game manager's first wake step uses it.
    app.AddComponent<App>();
    auto* deckViewer = app.AddComponent<DisplayDeckManager>();
    auto* gameManager = app.AddComponent<GameManager>();
    auto* loader = app.AddComponent<Quorvane::SceneManager>();
    auto* progression = app.AddComponent<Progression::ProgressionSystem>();
    auto* settings = app.AddComponent<Core::SettingsManager>();
    app.AddComponent<Audio::AudioManager>();
    gameManager->_progressionSystem = progression;

    GameObject* overlay = MakeCanvas("App Overlay", 100, &app);
    Button* deckButton = MakeButton("Deck Button", overlay, "Deck", {1, 0}, {-130, 80}, {200, 90}, nullptr, 40);
    deckButton->gameObject()->SetActive(false);
    deckViewer->_displayButton = deckButton->gameObject();
    Button* gear = MakeButton("Settings Gear", overlay, "Settings", {1, 1}, {-130, -70}, {220, 90}, nullptr, 36);
    gear->gameObject()->SetActive(false);
    settings->_gear = gear->gameObject();

    GameObject* fadeCanvas = MakeCanvas("Fade Canvas", 1000, &app);
    GameObject* fade = MakeFullImage("Screen Fade", fadeCanvas, "", Palette::Ink);
    auto* fadeImage = fade->GetComponent<Image>();
    fadeImage->raycastTarget = true; // nothing is pressed through the curtain
    loader->_screenFadeOverlay = fadeImage;
}

void SceneBuilder::BuildMenu()
{
    MakeCamera(Palette::Coral);
    GameObject* canvas = MakeCanvas("Menu Canvas", 0);
    MakeFullImage("Background", canvas, "svg/ui/background_menu.svg");
    MakeLabel("Title", canvas, "<b>QUORVANE</b>", {0.5f, 1}, {0, -190}, {1400, 200}, 150, Palette::Cream, true);
    MakeLabel("Subtitle", canvas, "Five days at the salon. One fabulous slay.", {0.5f, 1}, {0, -330}, {1400, 80}, 48,
              Palette::Ink);
    auto* progression = Progression::ProgressionSystem::Instance.Get();
    Button* cont = MakeButton("Continue Button", canvas, "Continue", {0.5f, 0.5f}, {0, -20}, {480, 130},
                              [] { if (GM()) GM()->OpenCalendar(); });
    cont->interactable = progression && progression->HasActiveRun();
    MakeButton("New Run Button", canvas, "New Run", {0.5f, 0.5f}, {0, -180}, {480, 130}, [] {
        if (auto* p = Progression::ProgressionSystem::Instance.Get()) p->BeginNewRun();
        if (GM()) GM()->OpenCalendar();
    });
}

void SceneBuilder::BuildCalendar()
{
    MakeCamera(Palette::Mint);
    GameObject* canvas = MakeCanvas("Calendar Canvas", 0);
    MakeFullImage("Background", canvas, "svg/ui/background_calendar.svg");
    auto* progression = Progression::ProgressionSystem::Instance.Get();
    int day = progression ? progression->SaveState().Day : 0;
    MakeLabel("Title", canvas, "<b>This Week at the Salon</b>", {0.5f, 1}, {0, -140}, {1500, 140}, 96, Palette::Ink, true);
    MakeLabel("Day Label", canvas, "Day " + std::to_string(day) + " of 5", {0.5f, 0.5f}, {0, 120}, {900, 100}, 64,
              Palette::Ink);
    MakeButton("Go To Work Button", canvas, "Go To Work", {0.5f, 0.5f}, {0, -120}, {520, 140},
               [] { if (GM()) GM()->BeginCombatRoutine(); });
}

void SceneBuilder::BuildCombat()
{
    MakeCamera(Palette::Apricot);
    GameObject* canvas = MakeCanvas("Combat Canvas", 0);
    MakeFullImage("Background", canvas, "svg/ui/background_combat.svg");
    auto* progression = Progression::ProgressionSystem::Instance.Get();
    int day = progression ? progression->SaveState().Day : 0;
    MakeLabel("Title", canvas, "<b>Day " + std::to_string(day) + "</b>", {0.5f, 1}, {0, -110}, {900, 120}, 90,
              Palette::Ink, true);
    MakeButton("Win Fight Button", canvas, "Win Fight", {0.5f, 0.5f}, {-300, -200}, {460, 130},
               [] { if (GM()) GM()->EndCombat(true); });
    MakeButton("Lose Fight Button", canvas, "Lose Fight", {0.5f, 0.5f}, {300, -200}, {460, 130},
               [] { if (GM()) GM()->EndCombat(false); });
}

} // namespace Quorvane::Scenes
