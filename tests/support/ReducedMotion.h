// Reduced motion switched on for a fixture of real widgets, as the settings panel stores and applies it.
// In a booted game call it after the boot: the App's own instance is the one switched.
#pragma once
#include "core/Accessibility.h"
#include "engine/ui/Toggle.h"

inline void TurnOnReducedMotion()
{
    if (auto* running = Quorvane::Core::Accessibility::Instance.Get()) { // the App's, in a booted game
        running->SetReducedMotion(true);
        return;
    }
    engine::GameObject* g = engine::GameObject::Create("Accessibility");
    g->SetActive(false); // wakes once it is wired, as at the end of a build
    auto* toggle = g->AddComponent<engine::Toggle>();
    auto* access = g->AddComponent<Quorvane::Core::Accessibility>();
    access->Wire({toggle});
    g->SetActive(true);
    toggle->SetIsOn(true); // as a tap on the panel's switch
}
