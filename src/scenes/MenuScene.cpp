#include "scenes/MenuScene.h"

#include "audio/AudioSlider.h"
#include "audio/ButtonSFX.h"
#include "core/Accessibility.h"
#include "core/ChoiceRow.h"
#include "core/GamePace.h"
#include "core/SettingsManager.h"
#include "core/ToggleSettingsWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureCache.h"
#include "layout/GiveWay.h"
#include "layout/LetterBoxing.h"
#include "scenes/ScreenLayout.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "hand/CardDraggable.h"
#include "hand/CardFormatter.h"
#include "hand/DisplayCard.h"
#include "hand/DisplayDeckManager.h"
#include "menu/HighScore.h"
#include "menu/MainMenuManager.h"
#include "menu/RunHistoryScreen.h"
#include "scenes/HandBuilder.h"
#include "scenes/Ui.h"

namespace Quorvane::Scenes {

using namespace engine;
using Deck::DeckEntryButton;
using Deck::DeckScrollView;
using Deck::DisplayDeckManager;
using Deck::Card::CardFormatter;
using Deck::Card::DisplayCard;

namespace {

constexpr Vec2 Centre{0.5f, 0.5f};

// How much wider and taller than its bar a slider answers a finger.
constexpr Vec2 SliderTouchMargin{40.f, 58.f};
// The least a control may be on its shorter side: 7 % of the 1440 units a 4:3 screen is high.
constexpr float FingerSize = 106.f;
constexpr Vec2 DeckButtonSize{240.f, FingerSize};
// A run's card in the history: apricot thinned towards the panel's cream.
constexpr Color RowFace{0.992f, 0.886f, 0.741f, 1.f};

// The menu's salon stations: centred this share of the screen's width from its middle.
constexpr float MirrorShareFromMiddle = 0.34f;
constexpr Vec2 MirrorPos{0, -110}, MirrorSize{380, 540};

Label* TextOf(Button* button) { return button->gameObject()->GetComponentInChildren<Label>(); }

// The deck viewer's grid entry: a card view with a button that previews it.
} // namespace

Template MenuScene::DisplayCardTemplate()
{
    return Template{"Display Card", [](GameObject& entry) {
                        auto* rect = entry.AddComponent<RectTransform>();
                        rect->sizeDelta = MenuScene::GridCellSize;
                        auto* hit = entry.AddComponent<Image>();
                        hit->color = Color(1, 1, 1, 0);
                        hit->raycastTarget = true;
                        auto* button = entry.AddComponent<DeckEntryButton>();
                        auto* display = entry.AddComponent<DisplayCard>();
                        display->Wire({MenuScene::MakeCardView(&entry, MenuScene::GridCellSize.x).Formatter});
                        Ref<DisplayCard> displayRef = display;
                        button->AddListener([displayRef] {
                            if (auto* d = displayRef.Get()) d->ChooseCard();
                        });
                    }};
}

void MenuScene::BuildDeckViewer(GameObject* overlay, DisplayDeckManager& viewer)
{
    Ref<DisplayDeckManager> viewerRef = &viewer;
    GameObject* root = CreateUIObject("Deck Viewer", overlay, {0, 0}, {1, 1}, {0, 0}, {0, 0});

    GameObject* backdrop = MenuScene::MakeBlocker("Deck Backdrop", root, 0.55f);
    backdrop->SetActive(false);

    // The frame leaves 60 units at the sides and 40 above and below, on every screen width.
    GameObject* frame = MenuScene::MakePanel("Deck Frame", root, {0, 0}, {1, 1}, {0, 0}, {-120, -80});
    Label* heading = MakeLabel(MenuScene::DeckHeadingName, frame, DisplayDeckManager::DeckViewPrompt, {0.5f, 1},
                               {0, -75}, {1200, 100}, 66, Palette::Plum, true);
    GameObject* viewport = CreateUIObject("Deck Viewport", frame, {0, 0.5f}, {1, 0.5f}, {0, -50},
                                          {-60, MenuScene::GridHeight});
    auto* dragArea = viewport->AddComponent<Image>();
    dragArea->color = Color(1, 1, 1, 0); // drags that start between the cards move the grid too
    dragArea->raycastTarget = true;
    auto* scroll = viewport->AddComponent<DeckScrollView>();
    GameObject* grid = CreateUIObject(MenuScene::DeckGridName, viewport, {0.5f, 0}, {0.5f, 1}, {0, 0},
                                      {DisplayDeckManager::MinimumGridWidth, 0});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = MenuScene::GridCellSize;
    layout->spacing = MenuScene::GridSpacing;
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    layout->constraintCount = 2;
    scroll->Wire({grid->transform().rect()});
    frame->SetActive(false);
    grid->SetActive(false);

    // The preview: the tapped card at full size, right of the middle, with its keyword pop-ups on the
    // side that faces the middle and the buttons on the left.
    GameObject* preview = CreateUIObject(MenuScene::CardPreviewName, root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Dark enough that the grid and its heading recede behind the card and its buttons.
    MenuScene::MakeBlocker("Preview Backdrop", preview, 0.9f);
    GameObject* big = CreateUIObject("Preview Card", preview, Centre, Centre, {380, 20}, HandBuilder::CardCanvasSize);
    auto* previewCard = big->AddComponent<DisplayCard>();
    previewCard->Wire({MenuScene::MakeCardView(big, HandBuilder::CardCanvasSize.x).Formatter, preview});
    Ref<DisplayCard> previewRef = previewCard;
    // Closing the preview also gives the open button back, so the viewer can be closed again.
    MakeButton(MenuScene::PreviewBackButtonName, preview, "Back", {0, 0.5f}, {260, -100}, {400, 120},
               [previewRef, viewerRef] {
                   if (auto* p = previewRef.Get()) p->DeselectCard();
                   if (auto* v = viewerRef.Get()) v->DisplayButtonActive(true);
               });
    Button* remove = MakeButton(MenuScene::RemoveCardButtonName, preview, "Remove Card", {0, 0.5f}, {260, 60},
                                {400, 120}, [viewerRef] {
                                    if (auto* v = viewerRef.Get()) v->RemoveSelectedCard();
                                });
    TextOf(remove)->color = Palette::Plum;
    remove->gameObject()->SetActive(false);
    preview->SetActive(false);


    // The open button, bottom right.
    Button* open = MakeButton(MenuScene::DeckButtonName, overlay, DisplayDeckManager::OpenButtonText, {1, 0},
                              {-135, 80}, DeckButtonSize, [viewerRef] {
                                  if (auto* v = viewerRef.Get()) v->ToggleDisplayingDeck();
                              });
    open->GetComponent<ButtonSFX>()->SetType(ButtonSFXType::DeckView);
    MakeImage("Deck Icon", open->gameObject(), "svg/ui/deck.svg", {0, 0.5f}, {48, 2}, {68, 68});
    if (auto* rect = TextOf(open)->transform().rect()) {
        rect->anchoredPosition = {34, 4};
        rect->sizeDelta = {130, 70};
    }
    open->gameObject()->AddComponent<Canvas>()->drawnAsOnePicture = true; // face, word and icon in one draw
    open->gameObject()->SetActive(false);
    viewer.Wire({.Prompt = heading,
                 .SelectedCard = previewCard,
                 .EntryTemplate = DisplayCardTemplate(),
                 .Backdrop = backdrop,
                 .SelectedCardParent = preview,
                 .Frame = frame,
                 .Grid = grid,
                 .RemoveCardButton = remove->gameObject(),
                 .OpenButton = open->gameObject()});
}

std::string MenuScene::TextSizeButtonName(int size)
{
    return std::string("Text Size ") + Progression::TextSizeSetting::Name(size) + " Button";
}

void MenuScene::BuildSettingsPanel(GameObject* overlay, Core::SettingsManager& settings, Core::Accessibility& access)
{
    Ref<Core::SettingsManager> settingsRef = &settings;
    Ref<Core::Accessibility> accessRef = &access;

    GameObject* root = CreateUIObject(MenuScene::SettingsPanelName, overlay, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MenuScene::MakeBlocker("Settings Backdrop", root, 0.6f);
    GameObject* window = MenuScene::MakePanel("Settings Window", root, Centre, Centre, {0, 0}, SettingsWindowSize);
    MakeLabel("Settings Title", window, "<b>Settings</b>", {0.5f, 1}, {0, -70}, {800, 100}, 72, Palette::Plum, true);

    // The volumes in the left column, the two switches in the right one, then the two choices
    // across both: each row a label and its control, on one line however large the text is.
    constexpr float LabelX = -560.f, RightLabelX = 270.f, LabelWidth = 460.f, RightLabelWidth = 480.f;
    // The knob stands out half its size beyond the bar's ends; it keeps clear of the longest label at
    // the largest text size on the left and of the right column's label.
    constexpr float SliderX = -150.f, SliderWidth = 240.f;
    constexpr float SwitchX = 610.f;
    constexpr float ChoiceWidth = 300.f, ChoiceStep = 330.f, FirstChoiceX = -150.f;
    auto rowLabel = [&](const std::string& name, const char* text, float x, float width, float y) {
        MakeLabel(name, window, text, Centre, {x, y}, {width, 90}, 46, Palette::Ink, false, TextAnchor::MiddleLeft)
            ->wrap = false;
    };
    struct Row {
        const char* label;
        const char* slider;
        Audio::AudioSources source;
    };
    const Row rows[] = {{"Master Volume", "Master Volume Slider", Audio::AudioSources::AllSources},
                        {"Music", "Music Volume Slider", Audio::AudioSources::Music},
                        {"Sound Effects", "Sound Effects Volume Slider", Audio::AudioSources::SoundEffects}};
    float y = SettingsFirstRowY;
    for (const Row& row : rows) {
        rowLabel(std::string(row.label) + " Label", row.label, LabelX, LabelWidth, y);
        Slider* slider = MenuScene::MakeSlider(row.slider, window, Centre, {SliderX, y}, {SliderWidth, 48}, 0.f, 1.f,
                                               false);
        auto* audio = slider->gameObject()->AddComponent<Audio::AudioSlider>();
        audio->Wire({slider, row.source});
        y -= SettingsRowStep;
    }

    y = SettingsFirstRowY;
    rowLabel("Right Hand Label", "Right-Handed", RightLabelX, RightLabelWidth, y);
    Toggle* toggle = MenuScene::MakeToggle(MenuScene::RightHandToggleName, window, Centre, {SwitchX, y}, FingerSize);
    y -= SettingsRowStep;
    rowLabel("Reduced Motion Label", "Reduced Motion", RightLabelX, RightLabelWidth, y);
    Toggle* motion = MenuScene::MakeToggle(MenuScene::ReducedMotionToggleName, window, Centre, {SwitchX, y}, FingerSize);
    access.Wire({motion});
    y = SettingsFirstRowY - 3 * SettingsRowStep;

    // A row of three options; `choose` is called with the option's index.
    auto choiceRow = [&](const char* label, const std::string& labelName, const std::vector<std::string>& names,
                         const std::vector<std::string>& texts, std::function<int()> chosen,
                         std::function<void(int)> choose) {
        rowLabel(labelName, label, LabelX, LabelWidth, y);
        auto* row = window->AddComponent<Core::ChoiceRow>();
        Ref<Core::ChoiceRow> rowRef = row;
        Core::ChoiceRow::Links links;
        for (size_t i = 0; i < names.size(); ++i) {
            const int index = static_cast<int>(i);
            Button* b = MakeButton(names[i], window, texts[i], Centre,
                                   {FirstChoiceX + ChoiceStep * static_cast<float>(i), y}, {ChoiceWidth, FingerSize},
                                   [rowRef, index] {
                                       if (auto* r = rowRef.Get()) r->Choose(index);
                                   });
            links.Buttons.emplace_back(b->gameObject()->GetComponent<Image>());
        }
        links.Chosen = std::move(chosen);
        links.Choose = std::move(choose);
        row->Wire(std::move(links));
        y -= SettingsRowStep;
    };
    std::vector<std::string> speedNames, speedTexts, sizeNames, sizeTexts;
    for (int speed = Progression::GameSpeedSetting::Slowest; speed <= Progression::GameSpeedSetting::Fastest; ++speed) {
        speedNames.push_back(GameSpeedButtonName(speed));
        speedTexts.push_back(std::to_string(speed) + "\xC3\x97");
    }
    for (int size = Progression::TextSizeSetting::Normal; size <= Progression::TextSizeSetting::Largest; ++size) {
        sizeNames.push_back(TextSizeButtonName(size));
        sizeTexts.push_back(Progression::TextSizeSetting::Name(size));
    }
    choiceRow(
        "Game Speed", "Game Speed Label", speedNames, speedTexts,
        [] { return Core::GamePace::Instance ? Core::GamePace::Instance->Speed() - 1 : 0; },
        [](int index) {
            if (auto* pace = Core::GamePace::Instance.Get()) pace->SetSpeed(index + 1);
        });
    choiceRow(
        "Text Size", "Text Size Label", sizeNames, sizeTexts, [accessRef] { return accessRef ? accessRef->TextSize() : 0; },
        [accessRef](int size) {
            if (auto* a = accessRef.Get()) a->SetTextSize(size);
        });

    Button* abandon = MakeButton(MenuScene::AbandonRunButtonName, window, "Abandon Run", Centre,
                                 {-220, SettingsButtonsY}, {400, 120}, [settingsRef] {
                                     if (auto* s = settingsRef.Get()) s->AskAbandonRun();
                                 });
    TextOf(abandon)->color = Palette::Plum;
    Button* menu = MakeButton(MenuScene::GoToMenuButtonName, window, "Main Menu", Centre, {-220, SettingsButtonsY},
                              {400, 120}, [settingsRef] {
                                  if (auto* s = settingsRef.Get()) s->GoToMenu();
                              });
    MakeButton(MenuScene::CloseSettingsButtonName, window, "Close", Centre, {220, SettingsButtonsY}, {400, 120},
               [settingsRef] {
                   if (auto* s = settingsRef.Get()) s->IsActive(false);
               });
    abandon->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(false);

    // The question covers the whole window, so nothing behind it can be pressed, and its Abandon
    // sits high in the middle: a tap meant for Close (or a second tap on Abandon Run) lands on Keep
    // Playing or on the question's face.
    GameObject* confirm = CreateUIObject(AbandonConfirmName, window, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MakeBlocker("Abandon Confirm Backdrop", confirm, 0.5f);
    // The window holds the question and its Abandon and nothing more, so it reads as one question.
    GameObject* question = MenuScene::MakePanel("Abandon Confirm Window", confirm, Centre, Centre, {0, 100}, {860, 420});
    MakeLabel("Abandon Confirm Text", question, Core::SettingsManager::AbandonQuestion, Centre, {0, 90}, {760, 160}, 50,
              Palette::Ink, true);
    Button* sure = MakeButton(ConfirmAbandonButtonName, question, "Abandon", Centre, {0, -60}, {400, 120}, [settingsRef] {
        if (auto* s = settingsRef.Get()) s->AbandonRun();
    });
    TextOf(sure)->color = Palette::Plum;
    MakeButton(KeepPlayingButtonName, confirm, "Keep Playing", Centre, {220, SettingsButtonsY}, {400, 120},
               [settingsRef] {
                   if (auto* s = settingsRef.Get()) s->KeepPlaying();
               });
    confirm->SetActive(false);
    root->SetActive(false);

    // The gear, top right, above the open panel so that it closes it again.
    GameObject* gear = CreateUIObject(MenuScene::GearName, overlay, {1, 1}, {1, 1}, {-80, -80}, {112, 112});
    auto* gearImage = gear->AddComponent<Image>();
    gearImage->sprite = Sprite("svg/ui/gear.svg");
    gearImage->preserveAspect = true;
    auto* gearButton = gear->AddComponent<Button>();
    gearButton->targetGraphic = gearImage;
    gear->AddComponent<ButtonSFX>();
    auto* toggleWindow = gear->AddComponent<Core::ToggleSettingsWindow>();
    Ref<Core::ToggleSettingsWindow> toggleRef = toggleWindow;
    gearButton->AddListener([toggleRef] {
        if (auto* t = toggleRef.Get()) t->ToggleSettings();
    });
    gear->SetActive(false);

    settings.Wire({root, gear, abandon->gameObject(), menu->gameObject(), confirm, toggle});
}

// ---- shared widgets --------------------------------------------------------------------------------

GameObject* MenuScene::MakePanel(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                                 Vec2 size)
{
    GameObject* outline = CreateUIObject(name, parent, anchorMin, anchorMax, pos, size);
    auto* ink = outline->AddComponent<Image>();
    ink->color = Palette::Ink;
    ink->raycastTarget = true; // a tap on the panel stays on the panel
    MakeFullImage(name + " Face", outline, "", Palette::Cream)->transform().rect()->sizeDelta = {-16, -16};
    return outline;
}

GameObject* MenuScene::MakeBlocker(const std::string& name, GameObject* parent, float alpha)
{
    GameObject* g = MakeFullImage(name, parent, "", Palette::Ink.WithAlpha(alpha));
    g->GetComponent<Image>()->raycastTarget = true;
    return g;
}

Slider* MenuScene::MakeSlider(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                              float minValue, float maxValue, bool wholeNumbers)
{
    GameObject* root = CreateUIObject(name, parent, anchor, anchor, pos, size);
    auto* track = root->AddComponent<Image>();
    track->sprite = Sprite("svg/ui/bar_back.svg");
    // A finger needs more room than the bar is thick: the slider answers anywhere in a band around
    // it, handle included.
    track->raycastTarget = false;
    GameObject* touch = CreateUIObject(name + " Touch Area", root, {0, 0}, {1, 1}, {0, 0}, {SliderTouchMargin.x, SliderTouchMargin.y});
    auto* touchImage = touch->AddComponent<Image>();
    touchImage->color = Color(1, 1, 1, 0);
    touchImage->raycastTarget = true;
    GameObject* fillArea = CreateUIObject("Fill Area", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* fill = CreateUIObject("Fill", fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->sprite = Sprite("svg/ui/bar_fill.svg");
    fillImage->filled = true;
    fillImage->raycastTarget = false;
    GameObject* slideArea = CreateUIObject("Handle Slide Area", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    const float knob = size.y * 1.5f;
    GameObject* handle = CreateUIObject("Handle", slideArea, {0, 0.5f}, {0, 0.5f}, {0, 0}, {knob, knob});
    auto* handleImage = handle->AddComponent<Image>();
    handleImage->sprite = Sprite("svg/ui/cost_gem.svg");
    handleImage->preserveAspect = true;
    handleImage->raycastTarget = false;
    auto* slider = root->AddComponent<Slider>();
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    slider->wholeNumbers = wholeNumbers;
    slider->fillRect = fill->transform().rect();
    slider->handleRect = handle->transform().rect();
    return slider;
}

Toggle* MenuScene::MakeToggle(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, float size)
{
    GameObject* box = CreateUIObject(name, parent, anchor, anchor, pos, {size, size});
    auto* outline = box->AddComponent<Image>();
    outline->color = Palette::Ink;
    MakeFullImage(name + " Face", box, "", Palette::Apricot)->transform().rect()->sizeDelta = {-14, -14};
    Label* check = MakeLabel(name + " Check", box, "\xE2\x9C\x93", Centre, {0, 0}, {size, size}, size * 0.8f,
                             Palette::Plum, true);
    auto* toggle = box->AddComponent<Toggle>();
    toggle->graphic = check;
    return toggle;
}

HandBuilder::CardParts MenuScene::MakeCardView(GameObject* parent, float width)
{
    GameObject* card = GameObject::Create("Card View", parent);
    const HandBuilder::CardParts parts = HandBuilder::BuildCard(*card);
    card->AddComponent<RectTransform>()->Stretch();
    // Only looked at: no hovering, picking up or playing.
    parts.Draggable->SetEnabled(false);
    const float scale = width / HandBuilder::CardCanvasSize.x;
    parts.Canvas->transform().localScale = {scale, scale, 1};
    // The card's own world canvas has no say on a screen canvas; switched off, it can never draw
    // the card into the world while the screen canvas above is switched off.
    parts.Canvas->GetComponent<Canvas>()->SetEnabled(false);
    return parts;
}

// ---- scene 0 ---------------------------------------------------------------------------------------

namespace {
const char* const MenuBackground = "svg/ui/background_menu.svg";
} // namespace

void MenuScene::RasterBackgroundAhead(int width, int height)
{
    const engine::SpritePtr sprite = engine::Sprites::Load(MenuBackground);
    if (!sprite || width <= 0 || height <= 0) return;
    // Drawn to cover the screen (cropToFill): the whole picture at the scale that covers it.
    const engine::Vec2 natural = sprite->SizePixels;
    const float scale = std::max(static_cast<float>(width) / natural.x, static_cast<float>(height) / natural.y);
    engine::TextureCache::RasterAhead(MenuBackground, natural, natural.x * scale, natural.y * scale,
                                      std::max(width, height));
}

void MenuScene::Build()
{
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = ScreenLayout::ReferenceOrthographicSize;
    cameraObject->AddComponent<LetterBoxing>()->Wire({ScreenLayout::ReferenceWorldWidth});
    camera->backgroundColor = Palette::Coral;

    GameObject* canvas = MakeCanvas("Menu Canvas", 0);
    MakeFullImage("Background", canvas, MenuBackground)->GetComponent<Image>()->cropToFill = true;
    // Two salon stations stand either side of the buttons at fixed shares of the width, clear of the
    // title and subtitle above them on every screen shape; at their own proportions.
    for (float side : {-1.f, 1.f}) {
        GameObject* mirror = CreateUIObject(side < 0 ? "Menu Mirror Left" : "Menu Mirror Right", canvas,
                                            {0.5f + side * MirrorShareFromMiddle, 0.5f},
                                            {0.5f + side * MirrorShareFromMiddle, 0.5f}, MirrorPos, MirrorSize);
        auto* picture = mirror->AddComponent<Image>();
        picture->sprite = Sprite("svg/ui/menu_mirror.svg");
        picture->preserveAspect = true;
        picture->raycastTarget = false;
    }
    MakeLabel("Title", canvas, "<b>QUORVANE</b>", {0.5f, 1}, {0, -190}, {1400, 200}, 150, Palette::Cream, true);
    MakeLabel("Subtitle", canvas, "Five days at the salon. One fabulous slay.", {0.5f, 1}, {0, -330}, {1400, 80}, 48,
              Palette::Ink);

    GameObject* menuObject = GameObject::Create("Main Menu", canvas);
    auto* menu = menuObject->AddComponent<MainMenuManager>();
    auto* highScore = menuObject->AddComponent<Menu::HighScore>();
    Ref<MainMenuManager> menuRef = menu;
    Ref<Menu::HighScore> highScoreRef = highScore;

    Button* cont = MakeButton(ContinueButtonName, canvas, "Continue", Centre, {0, 40}, {480, 130}, [menuRef] {
        if (auto* m = menuRef.Get()) m->ContinueGame();
    });
    cont->interactable = false; // until the menu has read the run
    MakeButton(NewRunButtonName, canvas, "New Run", Centre, {0, -110}, {480, 130}, [menuRef] {
        if (auto* m = menuRef.Get()) m->BeginNewRun();
    });
    Button* high = MakeButton(HighScoreButtonName, canvas, "High Scores", Centre, {0, -260}, {480, 130},
                              [highScoreRef] {
                                  if (auto* h = highScoreRef.Get()) h->OpenHighScoreWindow();
                              });
    high->interactable = false;
    // Opened once the history window below is built.
    Button* history = MakeButton(RunHistoryButtonName, canvas, "Run History", Centre, {0, -410}, {480, 130}, [] {});

    GameObject* window = CreateUIObject(HighScoreWindowName, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MakeBlocker("High Score Backdrop", window, 0.6f);
    GameObject* panel = MakePanel("High Score Panel", window, Centre, Centre, {0, 0}, {940, 660});
    MakeLabel("High Score Title", panel, "<b>Best Run</b>", {0.5f, 1}, {0, -80}, {800, 100}, 72, Palette::Plum, true);
    Label* scores = MakeLabel(HighScoreTextName, panel, Menu::HighScore::NoScores, Centre, {0, 10}, {820, 330}, 50,
                              Palette::Ink);
    MakeButton("Close High Score Button", panel, "Close", Centre, {0, -245}, {360, 120}, [highScoreRef] {
        if (auto* h = highScoreRef.Get()) h->CloseHighScoreWindow();
    });
    window->SetActive(false);
    BuildRunHistory(canvas, history);

    menu->Wire({cont, high});
    highScore->Wire({window, scores});
}

// ---- the run history -------------------------------------------------------------------------------

Template MenuScene::RunHistoryRowTemplate()
{
    using Menu::RunHistoryRow;
    using Menu::RunHistoryScreen;
    return Template{"Run History Entry", [](GameObject& entry) {
                        auto* rect = entry.AddComponent<RectTransform>();
                        rect->anchorMin = {0, 1};
                        rect->anchorMax = {1, 1};
                        rect->pivot = {0.5f, 1};
                        rect->sizeDelta = {0, RunHistoryScreen::RowHeight};
                        auto* group = entry.AddComponent<CanvasGroup>();
                        auto* ink = entry.AddComponent<Image>();
                        ink->color = Palette::Ink;
                        ink->raycastTarget = false; // a drag on a row moves the list below it
                        GameObject* face = MakeFullImage("Run History Entry Face", &entry, "", RowFace);
                        face->transform().rect()->sizeDelta = {-10, -10};
                        face->GetComponent<Image>()->raycastTarget = false;
                        auto line = [&](const char* name, float y, float height, float size) {
                            Label* l = MakeLabel(name, &entry, "", {0.5f, 1}, {0, y}, {0, height}, size, Palette::Ink,
                                                 false, TextAnchor::MiddleLeft);
                            auto* r = l->transform().rect();
                            r->anchorMin = {0, 1};
                            r->anchorMax = {1, 1};
                            r->sizeDelta = {-60, height};
                            l->bestFit = true;
                            l->minFontSize = size * 0.6f;
                            return l;
                        };
                        RunHistoryRow::Links links;
                        links.Heading = line("Run History Entry Heading", -45, 60, 42);
                        links.Scores = line("Run History Entry Scores", -100, 50, 34);
                        links.Demons = line("Run History Entry Demons", -148, 46, 32);
                        links.Deck = line("Run History Entry Deck", -212, 80, 28);
                        links.Group = group;
                        entry.AddComponent<RunHistoryRow>()->Wire(std::move(links));
                    }};
}

void MenuScene::BuildRunHistory(GameObject* canvas, Button* button)
{
    using Menu::RunHistoryScreen;
    // The lifetime column keeps this width on the left; the list takes the rest of the width.
    constexpr float ColumnWidth = 620.f;
    GameObject* window = CreateUIObject(RunHistoryWindowName, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MakeBlocker("Run History Backdrop", window, 0.6f);
    GameObject* frame = MakePanel("Run History Frame", window, {0, 0}, {1, 1}, {0, 0}, {-80, -60});
    auto* screen = window->AddComponent<RunHistoryScreen>();
    Ref<RunHistoryScreen> screenRef = screen;

    MakeLabel("Run History Title", frame, "<b>Run History</b>", {0, 1}, {ColumnWidth * 0.5f + 10, -80},
              {ColumnWidth - 40, 100}, 64, Palette::Plum, true);
    Label* lifetime = MakeLabel("Run History Lifetime", frame, "", {0, 1}, {ColumnWidth * 0.5f + 10, -455},
                                {ColumnWidth - 60, 600}, 34, Palette::Ink, false, TextAnchor::UpperLeft);
    lifetime->bestFit = true;
    lifetime->minFontSize = 22;
    Label* hint = MakeLabel("Run History Scroll Hint", frame, "", {0, 0}, {ColumnWidth * 0.5f + 10, 215},
                            {ColumnWidth - 60, 90}, 30, Palette::Plum, false, TextAnchor::MiddleLeft);
    MakeButton(RunHistoryBackButtonName, frame, "Back", {0, 0}, {ColumnWidth * 0.5f + 10, 110}, {400, 120},
               [screenRef] {
                   if (auto* s = screenRef.Get()) s->Close();
               });

    // The list's area leaves the spill margin above and below it inside the frame, where a row that
    // is scrolled half out still fades on the screen.
    const float margin = RunHistoryScreen::Spill;
    GameObject* viewport = CreateUIObject(RunHistoryListName, frame, {0, 0}, {1, 1}, {ColumnWidth * 0.5f - 20, 0},
                                          {-ColumnWidth - 40 - 30, -2 * margin});
    auto* dragArea = viewport->AddComponent<Image>();
    dragArea->color = Color(1, 1, 1, 0);
    dragArea->raycastTarget = true;
    viewport->AddComponent<Menu::RunHistoryDrag>()->Wire(screenRef);
    GameObject* content = CreateUIObject("Run History Rows", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0});
    content->transform().rect()->pivot = {0.5f, 1};
    Label* empty = MakeLabel("Run History Empty", viewport, RunHistoryScreen::NoRuns, Centre, {0, 0}, {900, 200}, 40,
                             Palette::Ink, false);

    RunHistoryScreen::Links links;
    links.Window = window;
    links.Viewport = viewport->transform().rect();
    links.Content = content->transform().rect();
    links.Lifetime = lifetime;
    links.Empty = empty;
    links.ScrollHint = hint;
    links.Row = RunHistoryRowTemplate();
    screen->Wire(std::move(links));
    window->SetActive(false);

    button->AddListener([screenRef] {
        if (auto* s = screenRef.Get()) s->Open();
    });
}

void MenuScene::BuildAppOverlay(GameObject& app, GameObject* overlayCanvas, DisplayDeckManager& deckViewer,
                                Core::SettingsManager& settings)
{
    // The deck viewer shows cards on the calendar too, so the card frames live with the App.
    HandBuilder::BuildCardDisplay(&app);
    BuildDeckViewer(overlayCanvas, deckViewer);
    auto* access = app.GetComponent<Core::Accessibility>();
    if (!access) access = app.AddComponent<Core::Accessibility>();
    BuildSettingsPanel(overlayCanvas, settings, *access);
    // The Deck button sits in the corner the settings window nearly reaches on a 16:9 screen: dimmed
    // under the backdrop it would still peek out below the window's edge. The gear stays, as it closes
    // the panel; both step aside for a fight's card close-up (the fight adds its panel).
    GameObject* open = engine::FindObjectByName(MenuScene::DeckButtonName, true);
    GameObject* panel = engine::FindObjectByName(MenuScene::SettingsPanelName, true);
    GameObject* gear = engine::FindObjectByName(MenuScene::GearName, true);
    if (open && panel) open->AddComponent<AspectRatio::GiveWay>()->Wire({.WhileShown = {panel}, .WithChildren = true});
    if (gear) gear->AddComponent<AspectRatio::GiveWay>()->Wire({.WithChildren = true});
}

} // namespace Quorvane::Scenes
