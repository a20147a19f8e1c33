// Our editor for the menus: scene 0 (the main menu with its high-score window), and the overlay
// menus that the App object carries over every scene — the deck viewer with its open button, and the
// settings panel with its gear. Also the few widgets the menus share with the calendar.
//
// Layout: overlay canvases are 1080 units high and 1440 (4:3) to 2520 (21:9) wide, so everything that
// must stay on screen is placed within 720 units of the centre or anchored to an edge.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "scenes/HandBuilder.h"

namespace engine {
class GameObject;
struct Template;
class Slider;
class Toggle;
class Button;
} // namespace engine
namespace Quorvane::Core {
class Accessibility;
class SettingsManager;
}
namespace Quorvane::Deck {
class DisplayDeckManager;
}

namespace Quorvane::Scenes {

class MenuScene {
public:
    // Objects that scripts, tests and the state dump find by name.
    static constexpr const char* ContinueButtonName = "Continue Button";
    static constexpr const char* NewRunButtonName = "New Run Button";
    static constexpr const char* HighScoreButtonName = "High Score Button";
    static constexpr const char* HighScoreWindowName = "High Score Window";
    static constexpr const char* HighScoreTextName = "High Score Text";
    static constexpr const char* RunHistoryButtonName = "Run History Button";
    static constexpr const char* RunHistoryWindowName = "Run History Window";
    static constexpr const char* RunHistoryListName = "Run History List";
    static constexpr const char* RunHistoryBackButtonName = "Run History Back Button";
    static constexpr const char* DeckButtonName = "Deck Button";
    static constexpr const char* DeckGridName = "Deck Grid";
    static constexpr const char* DeckHeadingName = "Deck Heading";
    static constexpr const char* CardPreviewName = "Card Preview";
    static constexpr const char* PreviewBackButtonName = "Preview Back Button";
    static constexpr const char* RemoveCardButtonName = "Remove Card Button";
    static constexpr const char* GearName = "Settings Gear";
    static constexpr const char* SettingsPanelName = "Settings Panel";
    static constexpr const char* AbandonRunButtonName = "Abandon Run Button";
    static constexpr const char* GoToMenuButtonName = "Go To Menu Button";
    static constexpr const char* CloseSettingsButtonName = "Close Settings Button";
    static constexpr const char* RightHandToggleName = "Right Hand Toggle";
    static constexpr const char* AbandonConfirmName = "Abandon Confirm";
    static constexpr const char* ConfirmAbandonButtonName = "Confirm Abandon Button";
    static constexpr const char* KeepPlayingButtonName = "Keep Playing Button";
    // "Game Speed 1x Button" .. "Game Speed 3x Button".
    static std::string GameSpeedButtonName(int speed) { return "Game Speed " + std::to_string(speed) + "x Button"; }
    static std::string TextSizeButtonName(int size);
    static constexpr const char* ReducedMotionToggleName = "Reduced Motion Toggle";

    // The settings window: title, three volume rows, the hand switch and the speed row, then the
    // way out beside Close along the bottom.
    // Two columns of settings and a row across both; narrow enough to clear the gear on a 16:9 screen.
    static constexpr engine::Vec2 SettingsWindowSize{1640.f, 1000.f};
    static constexpr float SettingsFirstRowY = 290.f;
    static constexpr float SettingsRowStep = 125.f;
    static constexpr float SettingsButtonsY = -390.f;

    // The deck viewer's grid: cells of a card 260 × 364, two rows in the frame.
    static constexpr engine::Vec2 GridCellSize{260.f, 364.f};
    static constexpr engine::Vec2 GridSpacing{24.f, 24.f};
    static constexpr float GridHeight = 800.f;

    // Builds scene 0 into the scene being loaded.
    static void Build();
    // Starts making the menu's background for a screen of `width` × `height` pixels while the
    // window opens, so that the first frame finds it (or most of it) made.
    static void RasterBackgroundAhead(int width, int height);
    // The deck viewer and the settings panel on the App's overlay canvas.
    static void BuildAppOverlay(engine::GameObject& app, engine::GameObject* overlayCanvas,
                                Deck::DisplayDeckManager& deckViewer, Core::SettingsManager& settings);

    // ---- widgets shared with the calendar -----------------------------------------------------------

    // A flat panel: an ink outline around a cream face.
    static engine::GameObject* MakePanel(const std::string& name, engine::GameObject* parent, engine::Vec2 anchorMin,
                                         engine::Vec2 anchorMax, engine::Vec2 pos, engine::Vec2 size);
    // A full-screen dimming that also stops taps from reaching what lies below.
    static engine::GameObject* MakeBlocker(const std::string& name, engine::GameObject* parent, float alpha);
    // A horizontal slider: a track, a fill and a round handle.
    static engine::Slider* MakeSlider(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                      engine::Vec2 pos, engine::Vec2 size, float minValue, float maxValue,
                                      bool wholeNumbers);
    static engine::Toggle* MakeToggle(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                      engine::Vec2 pos, float size);
    // A card view (the hand's card) that only shows a card, `width` units wide, under a rectangle
    // that it fills.
    static HandBuilder::CardParts MakeCardView(engine::GameObject* parent, float width);

private:
    static engine::Template DisplayCardTemplate();
    static engine::Template RunHistoryRowTemplate();
    static void BuildRunHistory(engine::GameObject* canvas, engine::Button* button);
    static void BuildDeckViewer(engine::GameObject* overlay, Deck::DisplayDeckManager& viewer);
    static void BuildSettingsPanel(engine::GameObject* overlay, Core::SettingsManager& settings,
                                   Core::Accessibility& access);
};

} // namespace Quorvane::Scenes
