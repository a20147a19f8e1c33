// Scene 1, one fight: the salon, the player on the left, today's client in the chair on the right,
// their widgets, the hand at the bottom, the mana gauge, the end-turn button, the phase caption, and
// the end panels with the card draft. Built afresh for every fight.
//
// Start order: components start in the order they are made, and the player's own start (health =
// maximum) must come before the combat setup's, which sets the carried-over health. The builder
// therefore makes every combatant-side component before the combat setup, which comes last.
//
// Layout: world units through the main camera (10.8 high); the figures stand at fixed fractions of
// the visible width, clamped so that they stay on screen at 4:3 and do not drift apart at 21:9. Their
// widgets ride on world canvases above them; the gauge, the button and the caption sit on a screen
// canvas.
#pragma once
#include <string>
#include <vector>

#include "combat_ui/HealthUI.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Label;
} // namespace engine
namespace Quorvane {
class EndScreen;
class TextValueChanger;
} // namespace Quorvane
namespace Quorvane::Combat {
class CombatManager;
class TurnSystem;
}
namespace Quorvane::Combat::CharacterSystem {
class GuardUI;
class HealthUI;
class Player;
class StatusUI;
class TargetingSystem;
} // namespace Quorvane::Combat::CharacterSystem
namespace Quorvane::Deck::Card {
class HandManager;
}
namespace Quorvane::Progression {
class DraftManager;
}

namespace Quorvane::Scenes {

struct SummonParts;

class CombatScene {
public:
    // Builds the combat scene into the scene being loaded.
    static void Build();
    // The hair rigs of every enemy of the catalogue, as templates named after their Hair, each with
    // its animator and the blow's event listener; made once per process.
    static void RegisterHairTemplates();

    struct Layout {
        float WorldWidth = 19.2f; // visible at the screen's aspect, once letterboxed
        float WorldHeight = 10.8f;
        float OrthographicSize = 5.4f;
        float PlayerX = -6.f;
        float EnemyX = 5.6f;
        float FigureY = -0.39f; // the figures' centres
        // The widgets above each figure, moved towards the middle when a narrow screen would cut them.
        float PlayerHudX = 0.f;
        float EnemyHudX = 0.f;
        // The demon floats right of the stylist, below her widgets, even at the top of its bob.
        float DemonX = -3.45f;
        float DemonY = 0.15f;
        float DemonSize = 3.f;
        // "Your Turn!" and "Enemy's Turn..." stand between the demon and the client's chair.
        float CaptionX = 0.f;
        float CaptionWidth = 7.6f;
    };
    static Layout LayoutFor(engine::Vec2 screenPixels);

    // World units per pixel of the character art.
    static constexpr float ArtScale = 0.006f;

    // Objects that scripts, tests and the state dump find by name.
    static constexpr const char* EndTurnButtonName = "End Turn Button";
    static constexpr const char* DrawPileCountName = "Draw Pile Count";
    static constexpr const char* DiscardPileButtonName = "Discard Pile Button";
    static constexpr const char* TooltipName = "Combat Tooltip";
    static constexpr const char* TryAgainButtonName = "Try Again Button";
    static constexpr const char* MainMenuButtonName = "Main Menu Button";
    static constexpr const char* ContinueButtonName = "Final Victory Continue Button";
    static constexpr const char* ConfirmCardButtonName = "Confirm Card Button";
    static constexpr const char* DraftBackButtonName = "Draft Back Button";
    static constexpr const char* CloseUpName = "Card Close-Up";
    static constexpr const char* DraftCardNames[3] = {"Draft Card Left", "Draft Card Middle", "Draft Card Right"};

private:
    // The scene's regions, each made by its own builder, which returns the parts the others link to.
    struct SalonParts;
    struct PlayerParts;
    struct ScreenParts;
    struct CaptionParts;
    struct GivingWay;
    struct EndParts;
    struct DraftParts;
    static SalonParts BuildSalon(const Layout& L);
    static void BuildTooltip();
    static PlayerParts BuildPlayer(const Layout& L);
    static void BuildImpactNumbers(const Layout& L);
    static ScreenParts BuildScreenWidgets(Combat::CharacterSystem::Player* player);
    static CaptionParts BuildPhaseCaption(const Layout& L);
    static void BuildPileCounts(engine::GameObject* screen, Deck::Card::HandManager* hand);
    static engine::RectTransform* BuildGuide(engine::GameObject* screen, Deck::Card::HandManager* hand, Combat::TurnSystem* turns,
                           Combat::CharacterSystem::Player* player, engine::Button* endTurn,
                           engine::Label* caption);
    static EndParts BuildEndPanels(const Layout& L, Combat::TurnSystem* turns);
    static void LinkEndPanels(EndParts& end, const PlayerParts& player,
                              const std::vector<engine::GameObject*>& hidden, const SummonParts& summon);
    static DraftParts BuildDraft(Combat::TurnSystem* turns);
    static void BuildCloseUp(Deck::Card::HandManager* hand);
    static void LinkFight(const PlayerParts& player, const ScreenParts& screen, const CaptionParts& caption,
                          Deck::Card::HandManager* hand, Combat::CharacterSystem::TargetingSystem* targeting);
    static Combat::CombatManager* BuildCombatSetup(const Layout& L, Combat::CharacterSystem::Player* player,
                                                   Combat::TurnSystem* turns,
                                                   Combat::CharacterSystem::TargetingSystem* targeting,
                                                   Deck::Card::HandManager* hand);

    // The widgets, wired as an editor would.
    // The bar and its number; the caller adds its tooltip and wires the bar.
    static Combat::CharacterSystem::HealthUI* MakeHealthBar(Combat::CharacterSystem::HealthUI::Links& links,
                                                            const std::string& owner, engine::GameObject* hud,
                                                             engine::Vec2 pos);
    static Combat::CharacterSystem::GuardUI* MakeGuardBadge(const std::string& owner,
                                                             Combat::CharacterSystem::Character* who,
                                                             engine::GameObject* hud,
                                                             engine::Vec2 pos);
    static Combat::CharacterSystem::StatusUI* MakeStatusRow(const std::string& owner,
                                                             Combat::CharacterSystem::Character* who,
                                                             engine::GameObject* hud, engine::Vec2 pos);
    static TextValueChanger* FloatingNumber(engine::GameObject* host, engine::Label* number, engine::GameObject* layer,
                                            float fontSize, engine::Color color = engine::Color::White());
    // The client's template: chair, picture, chair arm and widgets.
    static void BuildEnemy(engine::GameObject& root);
};

} // namespace Quorvane::Scenes
