// The minigame layer as the combat scene builds it (backdrop, rune container, captions, finger
// follower), with runes made from data, driven through the real pointer path on the virtual clock.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "../support/GameFixture.h"
#include "audio/AudioManager.h"
#include "core/StartUp.h"
#include "engine/input/Input.h"
#include "engine/platform/Assets.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "scenes/SummonBuilder.h"
#include "summon/DrawRuneTouch.h"
#include "summon/LineRendererSmoother.h"
#include "summon/MinigameManager.h"
#include "summon/MinigameTextAnimations.h"
#include "summon/RuneCatalogue.h"
#include "summon/RuneMinigame.h"
#include "summon/RuneVertex.h"

namespace summon_test {

using Quorvane::MinigameManager;
using Quorvane::RuneMinigame;
using Quorvane::Deck::Card::EffectType;
using Quorvane::Minigame::LineRendererSmoother;
using Quorvane::Minigame::RuneData;
using Quorvane::Minigame::RuneVertex;
using Quorvane::Minigame::RuneVertexData;
using Quorvane::Scenes::SummonBuilder;
using State = RuneVertex::EnvelopeState;

// A rune of vertices at the given places, all with the same delay and envelope.
inline std::shared_ptr<const RuneData> MakeRune(const std::vector<engine::Vec2>& places, float delay,
                                                RuneVertex::VertexEnvelope envelope)
{
    auto rune = std::make_shared<RuneData>();
    rune->Name = "Test";
    for (engine::Vec2 p : places) rune->Vertices.push_back({p, delay, envelope});
    return rune;
}

class MinigameTest : public EngineTest {
protected:
    MinigameManager* manager = nullptr;
    Quorvane::Audio::AudioManager* audio = nullptr;
    std::vector<int> reports; // every score the play reported
    engine::GameObject* root = nullptr;

    void SetUp() override
    {
        EngineTest::SetUp();
        Quorvane::Core::StartUp::LoadAssets(TestAssetDir());
        Quorvane::Core::StartUp::InstallSystems(ScreenSize());
        engine::Template layer{"Minigame Test", [this](engine::GameObject& r) {
                                   audio = r.AddComponent<Quorvane::Audio::AudioManager>();
                                   manager = SummonBuilder::BuildMinigameLayer(&r, {ChosenRune(), ChosenRune(), ChosenRune()});
                               }};
        root = engine::Instantiate(layer);
        Frames(1);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
    }
    virtual engine::Vec2 ScreenSize() const { return {1920, 1080}; }

    // Every kind plays the rune the test chose last.
    std::shared_ptr<const RuneData> chosen;
    engine::Template ChosenRune()
    {
        return {"Chosen Rune", [this](engine::GameObject& r) { SummonBuilder::RuneTemplate(chosen).build(r); }};
    }

    // Starts a play of `rune` for the attack kind; its reports land in `reports`.
    RuneMinigame* Begin(std::shared_ptr<const RuneData> rune)
    {
        chosen = std::move(rune);
        return manager->BeginMinigame(EffectType::Summon_Attack, [this](int score) { reports.push_back(score); });
    }

    RuneVertex* Vertex(RuneMinigame* game, int i) const { return game->Vertices().at(static_cast<size_t>(i)).Get(); }
    static engine::Vec2 ScreenPos(const RuneVertex* v) { return v->transform().position().xy(); }

    // The finger through the pointer path; the event lands in the next frame.
    void Down(engine::Vec2 p) { engine::Input::Push({engine::Input::Event::Kind::Down, p}); }
    void Move(engine::Vec2 p) { engine::Input::Push({engine::Input::Event::Kind::Move, p}); }
    void Up(engine::Vec2 p) { engine::Input::Push({engine::Input::Event::Kind::Up, p}); }

    // Steps until `v` is showing (in a phase and not done).
    bool StepUntilShowing(const RuneVertex* v, float maxSeconds = 10.f)
    {
        double end = engine::Time::RealTimeD() + maxSeconds;
        while (v->State() == State::None || v->Done()) {
            if (engine::Time::RealTimeD() > end) return false;
            Frames(1);
        }
        return true;
    }

    // Every point of the trail in drawing order: each piece after the first starts at the last
    // point of the one before it.
    static std::vector<engine::Vec3> TrailPoints(const LineRendererSmoother& trail)
    {
        std::vector<engine::Vec3> out;
        bool first = true;
        for (const auto& piece : trail.Pieces()) {
            const auto& ps = piece->positions();
            for (size_t i = first ? 0 : 1; i < ps.size(); ++i) out.push_back(ps[i]);
            first = false;
        }
        return out;
    }

    // A practised finger: always on the earliest vertex still showing, never lifted.
    void TraceLikeAPractisedFinger(RuneMinigame* game, float maxSeconds = 30.f)
    {
        bool down = false;
        double end = engine::Time::RealTimeD() + maxSeconds;
        while (!game->HasEnded() && engine::Time::RealTimeD() < end) {
            for (const auto& ref : game->Vertices()) {
                const RuneVertex* v = ref.Get();
                if (!v || v->Done()) continue;
                if (v->State() != State::None) {
                    if (!down) Down(ScreenPos(v));
                    else Move(ScreenPos(v));
                    down = true;
                }
                break; // never reach past the earliest vertex that is not done
            }
            Frames(1);
        }
        if (down) Up({0, 0});
        Frames(1);
    }
};

} // namespace summon_test
