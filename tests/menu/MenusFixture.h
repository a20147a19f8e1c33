// The real game booted headless (GameTest), with the few steps the menu, calendar, deck viewer and
// settings tests share: records stored before the boot, scene changes waited out, objects by name.
#pragma once
#include <string>

#include "../support/GameFixture.h"
#include "core/GameManager.h"
#include "core/SceneManager.h"
#include "engine/ui/UI.h"
#include "progression/ProgressionSystem.h"
#include "progression/SaveManager.h"
#include "progression/calendar/CalendarManager.h"

class MenusTest : public GameTest {
protected:
    using Progression = Quorvane::Progression::ProgressionSystem;
    using GameState = Quorvane::Core::GameManager::GameState;

    Quorvane::Core::GameManager& Game() { return *Quorvane::Core::GameManager::Instance; }
    Progression& Run() { return *Progression::Instance; }

    // Boots and waits for the opening fade.
    void BootAndSettle()
    {
        Boot();
        Settle();
    }
    // A scene change: fade-out, load, fade-in.
    void Settle() { Seconds(1.f); }

    engine::GameObject* Object(const std::string& name, bool includeInactive = false)
    {
        return engine::FindObjectByName(name, includeInactive);
    }
    bool Shown(const std::string& name)
    {
        engine::GameObject* g = Object(name, true);
        return g && g->activeInHierarchy();
    }
    engine::Button* ButtonNamed(const std::string& name)
    {
        engine::GameObject* g = Object(name, true);
        return g ? g->GetComponent<engine::Button>() : nullptr;
    }
    engine::Label* LabelNamed(const std::string& name)
    {
        engine::GameObject* g = Object(name, true);
        return g ? g->GetComponent<engine::Label>() : nullptr;
    }

    Quorvane::Progression::Calendar::CalendarManager* Calendar()
    {
        return engine::FindObjectOfType<Quorvane::Progression::Calendar::CalendarManager>();
    }
    // A run on `day` (1..5) and the calendar open on it, laid out; with `settle`, also the fade-in
    // over, so that taps reach the scene.
    void OpenCalendarOnDay(int day, bool settle = true)
    {
        Run().BeginNewRun();
        for (int d = 1; d < day; ++d) Run().NextEnemy();
        Game().OpenCalendar();
        ASSERT_TRUE(StepUntil([this] { return Calendar() && Calendar()->IsReady(); }, 3.f));
        if (settle) Settle();
    }
    void OpenFight()
    {
        Game().BeginCombatRoutine();
        Settle();
        ASSERT_TRUE(Quorvane::SceneManager::Instance->IsActiveScene(Quorvane::SceneManager::COMBAT_SCENE));
    }
};
