#include "combat_ui/DisperseFXAmongRenderers.h"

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
    if (auto* hand = _handManager.Get()) hand->SetFXActive(false);
}

engine::Routine DisperseFXAmongRenderers::WaitToPlay()
{
    if (auto* hand = _handManager.Get()) hand->SetFXActive(true);
    const ParticleTemplate next = _particleSystemQueue.front();
    _particleSystemQueue.pop_front();
    PlayFX(next);
    co_await engine::WaitForSeconds(next.MainDuration + 0.5f);
    _particleFXIsActive = false;
    if (auto* hand = _handManager.Get()) hand->SetFXActive(false);
}

void DisperseFXAmongRenderers::PlayFX(const ParticleTemplate& particleSystem)
{
    // The sprites are taken again for every effect: the enemy's hair rig arrives after Initialize.
    CollectRenderers();
    // The emitter copies (one per sprite, each emitting from its sprite's shape with the rate and
    // bursts divided among them) are made once the engine has particle emitters. The timing above
    // does not depend on them: a combatant without sprites still holds the turn for the duration.
    (void)particleSystem;
}

} // namespace Quorvane::Combat::UI
