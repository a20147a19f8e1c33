// The game's scene loader: one scene at a time by build index, behind a full-screen fade, and at
// most one extra scene loaded on top.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/UI.h"

namespace Quorvane {

class SceneManager : public engine::Component, public engine::SingleInstance<SceneManager> {
public:
    static constexpr int MENU_SCENE = 0;
    static constexpr int COMBAT_SCENE = 1;
    static constexpr int CALENDAR_MENU_SCENE = 2;

    struct Links {
        engine::Ref<engine::Image> ScreenFade; // the curtain over every screen
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("ScreenFade", _links.ScreenFade); }

    void Awake() override;
    engine::Routine LoadSceneAsync(int buildIndex);
    bool IsActiveScene(int scene) const { return scene == _activeScene; }
    void LoadSideScene(int buildIndex);
    void UnloadSideScene(int buildIndex);
    int ActiveScene() const { return _activeScene; }
    int SideLoadedScene() const { return _sideLoadedScene; }
    float FadeDuration() const { return _fadeDuration; }

private:
    engine::Routine FadeOut();
    engine::Routine FadeIn();

    // The curtain's alpha below which the screen under a fading-in curtain takes touches.
    static constexpr float ClearEnoughToTouch = 0.5f;

    float _fadeDuration = 0.35f;
    int _fade = 0; // counts the fades begun; a fade-in that a newer fade overtook leaves the curtain alone
    Links _links;
    int _activeScene = -1;
    int _sideLoadedScene = -1;
};

} // namespace Quorvane
