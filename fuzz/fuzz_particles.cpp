// The particle template loader: any text is either a template or a ParticleTemplateError. An
// accepted template is also played for a few frames, where a value that parses could still stall.
#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Assets.h"
#include "engine/render/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Assets::SetRoot(QUORVANE_SOURCE_ASSETS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::ParticleDescription d;
    try {
        d = engine::ParticleTemplates::Parse(fuzz::Text(data, size), "particles/fuzz.json");
    } catch (const engine::ParticleTemplateError&) {
        return 0;
    }
    engine::GameObject* g = engine::GameObject::Create("fuzz");
    auto* system = g->AddComponent<engine::ParticleSystem>();
    d.ApplyTo(*system);
    system->Play();
    for (int i = 0; i < 30; ++i) system->Simulate(0.1f);
    engine::DestroyImmediate(g);
    return 0;
}
