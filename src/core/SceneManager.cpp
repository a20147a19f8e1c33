#include "core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAwait.h"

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
    _activeScene = buildIndex;
    auto op = engine::SceneManager::LoadSceneAsync(buildIndex, engine::LoadSceneMode::Single);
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
    overlay->SetEnabled(true);
    overlay->color.a = 0.f;
    engine::Tween t = FadeOverlay(overlay, 1.f, _fadeDuration);
    co_await engine::WaitForCompletion(t);
}

engine::Routine SceneManager::FadeIn()
{
    engine::Image* overlay = &*_links.ScreenFade;
    overlay->color.a = 1.f;
    engine::Tween t = FadeOverlay(overlay, 0.f, _fadeDuration);
    co_await engine::WaitForCompletion(t);
    _links.ScreenFade->SetEnabled(false);
}

void SceneManager::LoadSideScene(int buildIndex)
{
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
