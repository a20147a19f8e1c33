/*
 * Changes scenes behind a curtain image: the load starts at once but is held back until FadeOut
 * has covered the screen, then FadeIn uncovers the new scene. _fade ties the routines together,
 * since every fade raises it and a fade-in that finds it changed stops touching the overlay. The
 * side scene is tracked apart from this and has no fade.
 */
#include "core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/TweenManager.h"

namespace Quorvane {

void SceneManager::Awake()
{
    if (!ClaimInstance()) return;
    _activeScene = engine::SceneManager::ActiveSceneBuildIndex();
    StartRoutine(FadeIn());
}

engine::Routine SceneManager::LoadSceneAsync(int buildIndex)
{
    if (buildIndex == _activeScene) co_return;
    // Set before the first wait, so a repeated request for the same scene during the fade returns
    // at once.
    _activeScene = buildIndex;
    auto op = engine::SceneManager::LoadSceneAsync(buildIndex, engine::LoadSceneMode::Single);
    // Keeps a quick load from swapping scenes while the curtain is still partly clear.
    op->allowSceneActivation = false;
    co_await FadeOut();
    op->allowSceneActivation = true;
    _activeScene = buildIndex;
    co_await FadeIn();
}

namespace {
engine::Tween FadeOverlay(engine::Image* overlay, float to, float duration)
{
    return engine::Tween::To(
        overlay, [overlay] { return overlay->color.a; }, [overlay](float a) { overlay->color.a = a; }, to, duration);
}
} // namespace

engine::Routine SceneManager::FadeOut()
{
    engine::Image* overlay = &*_links.ScreenFade;
    // A change begun while the last fade-in still runs takes the curtain over from it.
    ++_fade;
    engine::TweenManager::KillAll(overlay);
    overlay->SetEnabled(true);
    overlay->raycastTarget = true;
    overlay->color.a = 0.f;
    engine::Tween t = FadeOverlay(overlay, 1.f, _fadeDuration);
    co_await engine::WaitForCompletion(t);
}

engine::Routine SceneManager::FadeIn()
{
    engine::Image* overlay = &*_links.ScreenFade;
    // Remembers this fade's number: if it took 4 and a FadeOut raises _fade to 5, the checks below
    // end the routine.
    const int fade = ++_fade;
    overlay->raycastTarget = true;
    overlay->color.a = 1.f;
    engine::Tween t = FadeOverlay(overlay, 0.f, _fadeDuration);
    // Once the new screen shows through more than the curtain hides it, a quick finger reaches the
    // screen instead of being lost on the curtain.
    co_await engine::WaitUntil(
        [this, overlay, fade] { return fade != _fade || overlay->color.a <= ClearEnoughToTouch; });
    // Without this an overtaken fade-in would let touches through the newer curtain.
    if (fade != _fade) co_return;
    overlay->raycastTarget = false;
    co_await engine::WaitForCompletion(t);
    if (fade != _fade) co_return;
    _links.ScreenFade->SetEnabled(false);
}

void SceneManager::LoadSideScene(int buildIndex)
{
    // -1 means no side scene; a second one is refused and the first stays.
    if (_sideLoadedScene != -1) {
        engine::Log::Error("Attempted to side load more than one scene.");
        return;
    }
    engine::SceneManager::LoadSceneAsync(buildIndex, engine::LoadSceneMode::Additive);
    _sideLoadedScene = buildIndex;
}

void SceneManager::UnloadSideScene(int buildIndex)
{
    if (_sideLoadedScene == -1) {
        engine::Log::Error("Attempted to unload side scene where none exists.");
        return;
    }
    engine::SceneManager::UnloadSceneAsync(buildIndex);
    _sideLoadedScene = -1;
}

} // namespace Quorvane
