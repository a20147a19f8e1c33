#include "combat_ui/DisperseFXAmongRenderers.h"

#include <cmath>

#include "combat_ui/ParticleSystemManager.h"
#include "engine/core/Log.h"
#include "hand/HandManager.h"

namespace Quorvane::Combat::UI {

void DisperseFXAmongRenderers::CollectRenderers()
{
    _renderers.clear();
    for (auto* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>()) _renderers.emplace_back(r);
}

void DisperseFXAmongRenderers::Initialize()
{
    CollectRenderers();
    const int n = static_cast<int>(_renderers.size());
    _scaleEmissions = n <= 2 ? 1.f : 0.5f * static_cast<float>(n);
    _handManager = engine::FindObjectOfType<Quorvane::Deck::Card::HandManager>();
}

void DisperseFXAmongRenderers::PlayFX(ParticleType particleType)
{
    auto* manager = ParticleSystemManager::Instance.Get();
    if (!manager) {
        engine::Log::Error("DisperseFXAmongRenderers: no ParticleSystemManager in the scene; effect dropped");
        return;
    }
    _particleSystemQueue.push_back(manager->GetParticleSystem(particleType));
    _recent.push_back(particleType);
    if (_recent.size() > HistoryLimit) _recent.pop_front();
}

void DisperseFXAmongRenderers::Update()
{
    if (_particleSystemQueue.empty() || _particleFXIsActive) return;
    _particleFXIsActive = true;
    StartRoutine(WaitToPlay());
}

void DisperseFXAmongRenderers::OnDisable()
{
    if (!_particleFXIsActive) return;
    _particleFXIsActive = false;
    if (auto* hand = _handManager.Get()) hand->SetFXActive(false, this);
}

engine::Routine DisperseFXAmongRenderers::WaitToPlay()
{
    if (auto* hand = _handManager.Get()) hand->SetFXActive(true, this);
    const ParticleTemplate next = std::move(_particleSystemQueue.front());
    _particleSystemQueue.pop_front();
    PlayFX(next);
    co_await engine::WaitForSeconds(next.main.duration + 0.5f);
    _particleFXIsActive = false;
    if (auto* hand = _handManager.Get()) hand->SetFXActive(false, this);
}

engine::FloatRange DisperseFXAmongRenderers::SpreadRange(float total, int sprites, float scale)
{
    const float low = std::ceil(total / static_cast<float>(sprites));
    return {low, scale * low};
}

void DisperseFXAmongRenderers::PlayFX(const ParticleTemplate& particleSystem)
{
    // The sprites are taken again for every effect: the enemy's hair rig arrives after Initialize.
    CollectRenderers();
    _copies.clear();
    const int n = static_cast<int>(_renderers.size());
    // Without sprites there is nothing to emit from; the caller still holds the turn for the
    // template's time. The ranges divide by n, so they are only worked out when there are sprites.
    if (n == 0) return;

    // A template's rate and burst counts are constants; a range counts by its upper end.
    const engine::FloatRange rate = SpreadRange(particleSystem.emission.rateOverTime.max, n, _scaleEmissions);
    std::vector<engine::ParticleBurst> bursts;
    bursts.reserve(particleSystem.emission.bursts.size());
    for (const engine::ParticleBurst& b : particleSystem.emission.bursts) {
        engine::ParticleBurst scaled; // other settings at their defaults: one cycle
        scaled.time = b.time;
        scaled.count = SpreadRange(b.count.max, n, _scaleEmissions);
        bursts.push_back(scaled);
    }

    for (const auto& ref : _renderers) {
        engine::SpriteRenderer* sprite = ref.Get();
        if (!sprite) continue;
        engine::GameObject* parent = sprite->transform().parent();
        engine::GameObject* copyObject = engine::GameObject::Create("FX Copy", gameObject());
        copyObject->transform().SetParent(parent, true);
        auto* copy = copyObject->AddComponent<engine::ParticleSystem>();
        particleSystem.ApplyTo(*copy);
        copy->main.customSimulationSpace = parent;
        copy->emission.rateOverTime = rate;
        copy->shape.spriteRenderer = sprite;
        copy->emission.bursts = bursts;
        copy->Play();
        engine::Destroy(copyObject, 2.f * particleSystem.main.duration);
        _copies.emplace_back(copy);
    }
}

} // namespace Quorvane::Combat::UI
