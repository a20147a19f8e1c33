// The fight reload button and the run seen through the whole game.
#include "../support/GameFixture.h"
#include "core/GameManager.h"
#include "core/SceneManager.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UI.h"
#include "progression/NextEnemy.h"
#include "progression/ProgressionSystem.h"
#include "scenes/CatalogueWiring.h"

using Quorvane::NextEnemy;
using Quorvane::Core::GameManager;
using Quorvane::Progression::ProgressionSystem;
using Loader = Quorvane::SceneManager;

// Drives the booted game along two paths: a NextEnemy button that loads the combat scene from the
// calendar, and a new run built on the catalogue's cards. Each test calls Boot before it reads
// ProgressionSystem::Instance, then starts its run with BeginNewRun.
class ProgressionGameTest : public GameTest {};

TEST_F(ProgressionGameTest, NextEnemyLoadsTheFightAndLeavesStateAndRunAlone)
{
    Boot();
    Seconds(2.f);
    auto& progression = *ProgressionSystem::Instance;
    progression.BeginNewRun();
    GameManager::Instance->OpenCalendar();
    Seconds(2.f);
    ASSERT_EQ(engine::SceneManager::ActiveSceneBuildIndex(), Loader::CALENDAR_MENU_SCENE);
    // Plain auto takes a copy, so the later comparison sets the run as it was before the load
    // against the live one.
    const auto run = progression.SaveState();

    // A button of the calendar scene, which the load replaces.
    auto* button = engine::GameObject::Create("Next Enemy")->AddComponent<NextEnemy>();
    button->GoToNextEnemy();
    Seconds(2.f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneBuildIndex(), Loader::COMBAT_SCENE);
    // The state stays Calendar although the combat scene is active: GoToNextEnemy changes the
    // scene without moving GameManager to Combat.
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Calendar);
    EXPECT_EQ(progression.SaveState(), run);
    // The lookup includes inactive objects, so the overlay is found whether or not it is active.
    auto* overlay = engine::FindObjectByName("Screen Fade", true)->GetComponent<engine::Image>();
    EXPECT_FALSE(overlay->enabled()) << "the curtain opens again after the load";
    EXPECT_FLOAT_EQ(overlay->color.a, 0.f);
}

TEST_F(ProgressionGameTest, TheBootedGameRebuildsTheRunFromTheCatalogue)
{
    Boot();
    auto& progression = *ProgressionSystem::Instance;
    // Checked before BeginNewRun, so the boot alone must have filled the deck.
    EXPECT_FALSE(progression.AllPlayerCards().empty()) << "the starter deck comes from the catalogue";
    progression.BeginNewRun();
    EXPECT_EQ(progression.SaveState().Day, 1);
    ASSERT_NE(progression.CurrentEnemy(), nullptr);
    // The very first run offers the pose cards to its drafts as well.
    EXPECT_EQ(progression.CardDraftPool().size(), Quorvane::CatalogueStore::Get()->CardDraftPool().size() +
                                                      Quorvane::CatalogueStore::Get()->PoseDraftPool().size());
}
