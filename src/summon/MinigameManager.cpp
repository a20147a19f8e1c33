/*
 * Sets up one rune and then lets it run by itself. BeginMinigame shows the layer, instantiates the
 * template for the effect kind under the rune area, scales it and wires it up. The guide hears of
 * the rune only when its vertices are timed and its score callback is in place. The steady pace
 * fixed here is released by the rune, at its end or its destruction.
 */
#include "summon/MinigameManager.h"

#include <stdexcept>

#include "combat_ui/FirstFightGuide.h"
#include "core/GamePace.h"
#include "engine/core/Log.h"
#include "summon/MinigameTextAnimations.h"
#include "summon/RuneMinigame.h"

namespace Quorvane {

std::string MinigameManager::ScoreToText(int score)
{
    switch (score) {
    case 0: return "Ok";
    case 1: return "Well Done";
    case 2: return "Excellent";
    default: return "";
    }
}

void MinigameManager::SetActive(bool active)
{
    _links.Canvas->gameObject()->SetActive(active);
}

bool MinigameManager::IsActive() const
{
    return _links.Canvas->gameObject()->activeSelf();
}

RuneMinigame* MinigameManager::BeginMinigame(EffectType type, std::function<void(int)> reportScore)
{
    SetActive(true);
    Core::GamePace::CloseSkipWindow(); // the rune's targets run on the clock: never hurried
    const engine::Template* prefab = nullptr;
    switch (type) {
    case EffectType::Summon_Attack: prefab = &_links.Runes.Scissors; break;
    case EffectType::Summon_Defense: prefab = &_links.Runes.Comb; break;
    case EffectType::Summon_Status: prefab = &_links.Runes.Dye; break;
    default: throw std::invalid_argument("Invalid EffectType for Minigame");
    }
    engine::RectTransform* parent = _links.RuneArea.Get();
    engine::GameObject* rune = engine::Instantiate(*prefab, parent->gameObject());
    // The runes are laid out for a container 800 units high.
    const float scale = parent->Size().y / 800.f;
    // Only the height counts: a container 600 high gives 0.75, so a vertex 350 units above the
    // centre lands 262.5 above it.
    rune->transform().localScale = {scale, scale, scale};
    auto* minigame = rune->GetComponent<RuneMinigame>();
    if (!minigame) {
        engine::Log::Error("The rune template \"" + prefab->name + "\" has no RuneMinigame");
        return nullptr;
    }
    // This comes after the component check because only a RuneMinigame turns the steady pace off
    // again.
    Core::GamePace::SetSteady(true); // nor sped up by the game speed, until the rune ends
    minigame->Initialize(_links.Backdrop.Get(), _links.Captions.Get());
    minigame->SetCompleteCallback(std::move(reportScore));
    if (auto* guide = Combat::UI::FirstFightGuide::Instance.Get()) guide->OnRuneBegins(*minigame);
    _current = minigame;
    return minigame;
}

} // namespace Quorvane
