/*
 * Prepares the engine for the game in separate steps: LoadAssets fills the shared catalogues and
 * templates, InstallSystems hooks the per-frame work into engine phases, and Boot hands
 * App::Bootstrap to the engine with the first scene. ForgetSession clears the analytics state that
 * would otherwise carry over to a later start in the same process. The installed callbacks capture
 * nothing and reach the engine through static calls, so they hold no pointer that could go stale.
 */
#include "core/StartUp.h"

#include <chrono>
#include <map>
#include <memory>

#include "analytics/AnalyticsEvents.h"
#include "analytics/AnalyticsLog.h"
#include "cards/Catalogue.h"
#include "combat_ui/CombatSounds.h"
#include "combat_ui/ParticleSystemManager.h"
#include "core/App.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Assets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Presenter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "scenes/CatalogueWiring.h"
#include "scenes/SceneBuilder.h"
#include "summon/RuneCatalogue.h"

namespace Quorvane::Core {

void StartUp::LoadAssets(const std::string& assetDir)
{
    // Comes first because the font paths below are resolved against this root.
    engine::Assets::SetRoot(assetDir);
    engine::Fonts::SetFiles(engine::Assets::Path("fonts/DejaVuSans.ttf"), engine::Assets::Path("fonts/DejaVuSans-Bold.ttf"));
    static std::map<std::string, std::shared_ptr<const Catalogue>> loaded;
    // A folder seen for the first time gets an empty entry here; if Load throws, it stays empty
    // and the next call tries again.
    auto& catalogue = loaded[assetDir];
    if (!catalogue) catalogue = Catalogue::Load(assetDir);
    CatalogueStore::Set(catalogue);
    Minigame::RuneCatalogue::LoadAll();
    Combat::UI::ParticleSystemManager::LoadTemplates();
}

void StartUp::InstallSystems(engine::Vec2 screenSize)
{
    using engine::Engine;
    using engine::Phase;
    engine::Input::SetScreenSize(screenSize);
    // Installed up front, so that no system is added while another system's callback runs.
    engine::Animator::InstallSystem();
    engine::Physics2D::InstallSystem();
    engine::ParticleSystem::InstallSystem();
    Engine::AddSystem(Phase::Input, "events", [] { engine::EventSystem::Process(); });
    Engine::AddSystem(Phase::AfterRoutines, "tweens",
                      [] { engine::TweenManager::Update(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime()); });
    Engine::AddSystem(Phase::Render, "draw", [] {
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point from) {
            return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
        };
        const Clock::time_point start = Clock::now();
        // Built even without a drawing device, so the draw list is still made in a run that shows
        // nothing.
        engine::RenderSystem::Build();
        if (auto* dev = engine::RenderDevice::Active(); dev && dev->DrawingEnabled()) {
            dev->Cost().buildMs = ms(start);
            const Clock::time_point drawStart = Clock::now();
            engine::Present(engine::RenderSystem::Current(), *dev);
            // Taken before EndFrame, so the time spent there is not counted as drawing.
            dev->Cost().drawMs = ms(drawStart);
            dev->EndFrame();
        }
    });
    Engine::AddSystem(Phase::EndOfFrame, "input-frame", [] { engine::Input::EndFrame(); });
    Engine::AddSystem(Phase::Settle, "draw-list", [] { engine::RenderSystem::Settle(); });
    Scenes::SceneBuilder::RegisterAll();
    Combat::UI::CombatSounds::Listen();
}

// Index 0 is SceneManager::MENU_SCENE.
void StartUp::Boot() { engine::Engine::Boot(App::Bootstrap, 0); }

void StartUp::ForgetSession()
{
    AnalyticsClient::SetListener(nullptr);
    AnalyticsClient::Clear();
    AnalyticsLog::Forget();
}

} // namespace Quorvane::Core
