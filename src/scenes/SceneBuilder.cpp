/*
 * Registers the sorting layers, the App template and the scenes with the engine, and builds the
 * object tree under the App object. RegisterAll passes on callbacks and builds nothing itself; the
 * scene callbacks forward to the scene classes. BuildApp first adds the components, then makes the
 * canvases as children of the App object and gives each finished object to its component through
 * Wire. A component must therefore exist before the Wire call that uses it.
 */
#include "scenes/SceneBuilder.h"

#include "audio/AudioManager.h"
#include "audio/SoundEffectManager.h"
#include "engine/audio/AudioSource.h"
#include "core/Accessibility.h"
#include "core/App.h"
#include "core/GameManager.h"
#include "core/SaveNotice.h"
#include "core/GamePace.h"
#include "core/SceneManager.h"
#include "core/SettingsManager.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "hand/DisplayDeckManager.h"
#include "layout/PortraitPrompt.h"
#include "progression/ProgressionSystem.h"
#include "scenes/CalendarScene.h"
#include "scenes/CatalogueWiring.h"
#include "scenes/CombatScene.h"
#include "scenes/MenuScene.h"
#include "scenes/Ui.h"

namespace Quorvane::Scenes {

using namespace engine;
using Core::GameManager;

// Has to run before the App template is asked for or one of these scenes is loaded, since both are
// found through what is registered here.
void SceneBuilder::RegisterAll()
{
    SortingLayers::Set({"Background", "Default", "Characters", "Effects", "Foreground", "UI", "End Screen"});
    Resources::Register(Template{"App", [](GameObject& app) { BuildApp(app); }});
    // Two SceneManager classes meet here: the scene constants come from Quorvane's, the registry
    // is the engine's. Without the prefix the name would mean Quorvane's, because the enclosing
    // namespace is searched before the names that the using directive brings in.
    engine::SceneManager::RegisterScene(Quorvane::SceneManager::MENU_SCENE, "MainMenu", BuildMenu);
    engine::SceneManager::RegisterScene(Quorvane::SceneManager::COMBAT_SCENE, "Combat", BuildCombat);
    engine::SceneManager::RegisterScene(Quorvane::SceneManager::CALENDAR_MENU_SCENE, "Calendar", BuildCalendar);
}

void SceneBuilder::BuildApp(GameObject& app)
{
    // Wake order matters: the deck viewer registers before the game manager's first wake step uses it.
    app.AddComponent<App>();
    app.AddComponent<Core::GamePace>();
    app.AddComponent<Core::Accessibility>();
    auto* deckViewer = app.AddComponent<DisplayDeckManager>();
    auto* gameManager = app.AddComponent<GameManager>();
    auto* loader = app.AddComponent<Quorvane::SceneManager>();
    auto* progression = app.AddComponent<Progression::ProgressionSystem>();
    auto* settings = app.AddComponent<Core::SettingsManager>();
    BuildAudio(app);
    gameManager->Wire({progression});
    CatalogueWiring::WireProgression(app, *progression, CatalogueStore::Get());

    // The canvas numbers set the stacking, not the order of creation: overlay 100, save notice
    // 900, fade 1000, portrait prompt 1100. A new canvas needs a number that fits between these.
    GameObject* overlay = MakeCanvas("App Overlay", 100, &app);
    // The deck viewer with its open button, the settings panel with its gear.
    MenuScene::BuildAppOverlay(app, overlay, *deckViewer, *settings);

    // Held upright, the game pauses under a prompt to turn the phone; above every screen and panel.
    {
        auto* portrait = app.AddComponent<AspectRatio::PortraitPrompt>();
        GameObject* canvas = MakeCanvas("Portrait Prompt Canvas", 1100, &app); // over the scene fade too
        GameObject* prompt = MenuScene::MakeBlocker(PortraitPromptName, canvas, 0.f);
        // Replaces the blocker's whole colour, so the alpha of 0 passed above does not last.
        prompt->GetComponent<Image>()->color = Palette::Plum;
        MakeImage("Portrait Prompt Picture", prompt, "svg/ui/turn_phone.svg", {0.5f, 0.5f}, {0, 260}, {780, 630})
            ->GetComponent<Image>()
            ->preserveAspect = true;
        MakeLabel("Portrait Prompt Heading", prompt, std::string("<b>") + AspectRatio::PortraitPrompt::Heading + "</b>",
                  {0.5f, 0.5f}, {0, -170}, {1700, 170}, 130, Palette::Cream, true);
        MakeLabel("Portrait Prompt Hint", prompt, AspectRatio::PortraitPrompt::Hint, {0.5f, 0.5f}, {0, -320},
                  {1700, 110}, 76, Palette::Cream.WithAlpha(0.85f));
        // Only the prompt is switched off. Its component sits on the App object, so it stays
        // active and can show the prompt again.
        prompt->SetActive(false);
        portrait->Wire({prompt});
    }

    // Above every screen and panel, and never in the way of a touch.
    auto* notice = app.AddComponent<Core::SaveNotice>();
    GameObject* noticeCanvas = MakeCanvas("Save Notice Canvas", 900, &app);
    GameObject* strip = MakeImage("Save Notice", noticeCanvas, "", {0.5f, 1}, {0, -64}, {1000, 92}, Palette::Plum);
    strip->GetComponent<Image>()->raycastTarget = false;
    Label* noticeLabel = MakeLabel("Save Notice Text", strip, "", {0.5f, 0.5f}, {0, 0}, {960, 84}, 42, Palette::Cream, true);
    // The text is still empty here, so its size is fitted to the box of 960 × 84. Inside the strip
    // of 1000 × 92 that leaves 20 units at each side and 4 above and below.
    noticeLabel->bestFit = true;
    strip->SetActive(false);
    notice->Wire({strip, noticeLabel});

    // Unlike the prompt and the notice strip, the curtain is left active here; the loader gets its
    // image.
    GameObject* fadeCanvas = MakeCanvas("Fade Canvas", 1000, &app);
    GameObject* fade = MakeFullImage("Screen Fade", fadeCanvas, "", Palette::Ink);
    auto* fadeImage = fade->GetComponent<Image>();
    fadeImage->raycastTarget = true; // nothing is pressed through the curtain
    loader->Wire({fadeImage});
}

void SceneBuilder::BuildAudio(GameObject& app)
{
    // One clip per effect of the list, each the generated file of its name.
    std::vector<Audio::SoundAudioClip> entries;
// The name gives both the enumerator and, through #name, the file name: an entry Foo loads the
// folder, then "Foo", then the extension. Renaming an effect in the list therefore means renaming
// its file.
#define QUORVANE_SOUND_ENTRY(name, value)                                                               \
    entries.push_back({Audio::SoundEffects::name,                                                       \
                       AudioClip::Load(std::string(Audio::SoundEffectFolder) + #name + Audio::SoundEffectExtension)});
    QUORVANE_SOUND_EFFECTS(QUORVANE_SOUND_ENTRY)
#undef QUORVANE_SOUND_ENTRY
    app.AddComponent<Audio::SoundEffectManager>()->SetAudioClips(std::move(entries));

    auto* audio = app.AddComponent<Audio::AudioManager>();
    // Music and effects get a source each, on separate child objects, so looping and streaming
    // apply to the music alone.
    GameObject* musicObject = GameObject::Create("Music Source", &app);
    auto* music = musicObject->AddComponent<AudioSource>();
    music->loop = true;
    music->stream = true; // a minute of stereo is streamed, never decoded whole
    GameObject* effectObject = GameObject::Create("Effect Source", &app);
    // Filled by position: music source, effect source, then the menu, battle and boss battle
    // clips. Swapped clips would still compile and play the wrong music.
    audio->Wire({music, effectObject->AddComponent<AudioSource>(),
                 AudioClip::Load(Audio::MusicClipFile(Audio::MusicClips::Menu)),
                 AudioClip::Load(Audio::MusicClipFile(Audio::MusicClips::Battle)),
                 AudioClip::Load(Audio::MusicClipFile(Audio::MusicClips::BossBattle))});
}

void SceneBuilder::BuildMenu() { MenuScene::Build(); }

void SceneBuilder::BuildCalendar() { CalendarScene::Build(); }

void SceneBuilder::BuildCombat() { CombatScene::Build(); }

} // namespace Quorvane::Scenes
