#include "scenes/CalendarScene.h"

#include "audio/ButtonSFX.h"
#include "core/SettingsManager.h"

#include <string>

#include "engine/render/Camera.h"
#include "layout/GiveWay.h"
#include "layout/LetterBoxing.h"
#include "scenes/ScreenLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "hand/CardFormatter.h"
#include "menu/GoToWork.h"
#include "menu/SwitchHandle.h"
#include "progression/DraftCard.h"
#include "progression/ProgressionSystem.h"
#include "progression/Save.h"
#include "progression/calendar/CalendarManager.h"
#include "progression/calendar/CalendarOption.h"
#include "scenes/HandBuilder.h"
#include "scenes/MenuScene.h"
#include "scenes/Ui.h"

namespace Quorvane::Scenes {

using namespace engine;
using Deck::Card::CardFormatter;
using Progression::DraftCard;
using Progression::ProgressionSystem;
using Progression::Calendar::CalendarManager;
using Progression::Calendar::CalendarOption;

namespace {
constexpr Vec2 Centre{0.5f, 0.5f};
constexpr Vec2 DaySize{250, 300};   // the day picture's own proportions (300 × 360)
constexpr float DayGap = 280;
constexpr Vec2 PicturePos{0, -37};  // the white window of the day picture
constexpr float PictureSize = 186;
constexpr Vec2 PoseCardSize{330, 462};
constexpr float PoseCardGap = 400;
} // namespace

std::string CalendarScene::HealthText(const Progression::Save& run)
{
    // -1 is the record's "full health" (a run that has not been hurt yet).
    const int current = run.RunHealth < 0 ? run.MaxHealth : run.RunHealth;
    return std::to_string(current) + " / " + std::to_string(run.MaxHealth);
}

void CalendarScene::Build()
{
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = ScreenLayout::ReferenceOrthographicSize;
    cameraObject->AddComponent<LetterBoxing>()->Wire({ScreenLayout::ReferenceWorldWidth});
    camera->backgroundColor = Palette::Mint;

    ProgressionSystem* progression = ProgressionSystem::Instance.Get();
    const int day = progression ? progression->SaveState().Day : 0;

    GameObject* canvas = MakeCanvas("Calendar Canvas", 0);
    MakeFullImage("Background", canvas, "svg/ui/background_calendar.svg")->GetComponent<Image>()->cropToFill = true;
    Label* title = MakeLabel("Title", canvas, "<b>This Week at the Salon</b>", {0.5f, 1}, {0, -130}, {1400, 130}, 92, Palette::Ink,
              true);
    Label* dayLabel = MakeLabel("Day Label", canvas, "Day " + std::to_string(day) + " of 5",
              {0.5f, 1}, {-240, -235}, {440, 80}, 54, Palette::Plum);
    // The health the player carries into today's fight, beside the day: the figure a choice of deck
    // or difficulty is weighed against.
    const std::string health = progression ? HealthText(progression->SaveState()) : std::string();
    GameObject* heart = MakeImage("Run Health Heart", canvas, "svg/ui/heart.svg", {0.5f, 1}, {130, -235}, {76, 76});
    heart->GetComponent<Image>()->preserveAspect = true;
    Label* healthLabel =
        MakeLabel(RunHealthLabelName, canvas, health, {0.5f, 1}, {300, -235}, {260, 80}, 54, Palette::Plum, true);
    healthLabel->wrap = false;

    GameObject* managerObject = GameObject::Create("Calendar", canvas);
    auto* manager = managerObject->AddComponent<CalendarManager>();
    Ref<CalendarManager> managerRef = manager;

    // The days, left to right.
    std::vector<Ref<CalendarOption>> days;
    for (int i = 0; i < Days; ++i) {
        const std::string name = std::string(DayName) + " " + std::to_string(i + 1);
        GameObject* dayObject = CreateUIObject(name, canvas, Centre, Centre,
                                               {(static_cast<float>(i) - 2.f) * DayGap, 40}, DaySize);
        auto* frame = dayObject->AddComponent<Image>();
        frame->sprite = Sprite("svg/calendar/day.svg");
        auto* button = dayObject->AddComponent<Button>();
        button->targetGraphic = frame;
        button->interactable = false; // only today's day starts the fight
        dayObject->AddComponent<ButtonSFX>();
        MakeLabel(name + " Title", dayObject, i == Days - 1 ? "Boss" : "Day " + std::to_string(i + 1), {0.5f, 1},
                  {0, -40}, {220, 56}, 40, Palette::Cream, true);
        GameObject* picture = MakeImage(name + " Picture", dayObject, "", Centre, PicturePos, {PictureSize, PictureSize},
                                        Color(1, 1, 1, 0));
        auto* pictureImage = picture->GetComponent<Image>();
        pictureImage->preserveAspect = true;
        Label* question = MakeLabel(name + " Question Mark", dayObject, "?", Centre, PicturePos,
                                    {PictureSize, PictureSize}, 150, Palette::Plum, true);
        auto* option = dayObject->AddComponent<CalendarOption>();
        option->Wire({pictureImage, question, button});
        Ref<CalendarOption> optionRef = option;
        button->AddListener([optionRef] {
            if (auto* o = optionRef.Get()) o->ChooseEnemy();
        });
        days.emplace_back(option);
    }

    // Go to work, with its pulsing glow between the button's face and its text.
    Button* work = MakeButton(GoToWorkButtonName, canvas, "Go To Work", Centre, {0, -300}, {540, 150}, [managerRef] {
        if (auto* m = managerRef.Get()) m->GoToWork();
    });
    GameObject* glowObject = MakeImage("Go To Work Glow", work->gameObject(), "svg/ui/button.svg", Centre, {0, 0},
                                       {540, 150}, Palette::Cream);
    glowObject->transform().SetAsFirstSibling();
    auto* glow = glowObject->AddComponent<CanvasGroup>();
    glow->alpha = 0.f;
    glow->blocksRaycasts = false;
    auto* pulse = work->gameObject()->AddComponent<GoToWork>();
    pulse->Wire({glow});
    work->gameObject()->SetActive(false); // until the days are laid out


    // The opening pose-card choice: a canvas of its own above the days, switched on when due.
    GameObject* draftCanvasObject = MakeCanvas(PoseDraftCanvasName, 10);
    auto* draftCanvas = draftCanvasObject->GetComponent<Canvas>();
    draftCanvas->SetEnabled(false);
    manager->Wire({work->gameObject(), std::move(days), draftCanvas});
    // The week's titles step aside while the pose draft or the settings panel, drawn over them, is up
    // (on a 4:3 screen the panel's top edge would cut through the day's line).
    std::vector<Ref<GameObject>> panels;
    if (auto* settings = Core::SettingsManager::Instance.Get(); settings && settings->Panel())
        panels.emplace_back(settings->Panel());
    for (GameObject* g : {title->gameObject(), dayLabel->gameObject(), heart, healthLabel->gameObject()})
        g->AddComponent<AspectRatio::GiveWay>()->Wire({.WhileShown = panels, .WhileEnabled = {draftCanvas}});
    MenuScene::MakeBlocker("Pose Draft Backdrop", draftCanvasObject, 0.94f);
    MakeLabel("Pose Draft Title", draftCanvasObject, "<b>Choose Your Pose</b>", {0.5f, 1}, {0, -100}, {1400, 120}, 88,
              Palette::Cream, true);
    MakeLabel("Pose Draft Hint", draftCanvasObject, "Your first demon for this run", {0.5f, 1}, {0, -190},
              {1200, 70}, 44, Palette::Cream);

    // The difficulty slider, with its name and picture; hidden by the cards when it is not offered.
    Slider* slider = MenuScene::MakeSlider(DifficultySliderName, draftCanvasObject, Centre, {40, -360}, {560, 50}, 0.f,
                                           2.f, true);
    auto* handle = slider->gameObject()->AddComponent<SwitchHandle>();
    GameObject* icon = MakeImage("Difficulty Picture", slider->gameObject(), "svg/ui/heart.svg", {0, 0.5f}, {-80, 0},
                                 {96, 96});
    icon->GetComponent<Image>()->preserveAspect = true;
    // The switch's own word names the level only; this one says what is being chosen.
    MakeLabel("Difficulty Label", slider->gameObject(), "Difficulty", {0, 0.5f}, {-330, 0}, {300, 70}, 44,
              Palette::Cream, false, TextAnchor::MiddleRight);
    Label* levelText = MakeLabel("Difficulty Text", slider->gameObject(), SwitchHandle::EasyText, {0.5f, 1}, {0, 62},
                                 {700, 70}, 54, Color(0.47f, 0.86f, 0.62f, 1), true);
    handle->Wire({.Easy = Sprite("svg/ui/heart.svg"),
                  .Medium = Sprite("svg/intents/attack.svg"),
                  .Hard = Sprite("svg/intents/burn.svg"),
                  .Slider = slider,
                  .Icon = icon->GetComponent<Image>(),
                  .Text = levelText,
                  .EasyColor = Color(0.47f, 0.86f, 0.62f, 1), // fresh green
                  .MediumColor = Palette::Apricot,
                  .HardColor = Color(1.f, 0.45f, 0.42f, 1)}); // hot coral, bright on the dark backdrop
    Ref<SwitchHandle> handleRef = handle;
    slider->onValueChanged.AddListener([handleRef](float) {
        if (auto* h = handleRef.Get()) h->OnChanged();
    });

    // The enlarged card with its confirm and back buttons.
    GameObject* preview = CreateUIObject("Pose Card Preview", draftCanvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MenuScene::MakeBlocker("Pose Preview Backdrop", preview, 0.6f);
    GameObject* enlargedObject =
        CreateUIObject("Selected Pose Card", preview, Centre, Centre, {0, 40}, HandBuilder::CardCanvasSize);
    auto* enlarged = enlargedObject->AddComponent<DraftCard>();
    CardFormatter* enlargedView = MenuScene::MakeCardView(enlargedObject, HandBuilder::CardCanvasSize.x).Formatter;
    Ref<DraftCard> enlargedRef = enlarged;
    Button* confirm = MakeButton(ConfirmPoseButtonName, preview, "Take It", Centre, {180, -400}, {320, 115},
                                 [enlargedRef] {
                                     if (auto* c = enlargedRef.Get()) c->ChooseInitialPoseCard();
                                 });
    confirm->interactable = false; // usable once the enlarged card shows its card
    enlarged->Wire({.Formatter = enlargedView, .MakeSelection = confirm, .DifficultySlider = slider, .Calendar = manager});
    preview->SetActive(false);

    // One preset card per pose card of the run, left to right.
    std::vector<DraftCard*> presets;
    if (progression) {
        const auto& poses = progression->PoseDraftPool();
        const float first = -0.5f * PoseCardGap * static_cast<float>(poses.size() - (poses.empty() ? 0 : 1));
        for (size_t i = 0; i < poses.size(); ++i) {
            const std::string name = std::string(PoseCardName) + " " + std::to_string(i + 1);
            GameObject* entry = CreateUIObject(name, draftCanvasObject, Centre, Centre,
                                               {first + PoseCardGap * static_cast<float>(i), 40}, PoseCardSize);
            auto* hit = entry->AddComponent<Image>();
            hit->color = Color(1, 1, 1, 0);
            auto* button = entry->AddComponent<Button>();
            entry->AddComponent<ButtonSFX>()->SetType(ButtonSFXType::DraftCard);
            auto* card = entry->AddComponent<DraftCard>();
            card->Wire({.Formatter = MenuScene::MakeCardView(entry, PoseCardSize.x).Formatter,
                        .MakeSelection = button,
                        .SelectedCard = enlarged,
                        .SelectedCardParent = preview,
                        .DifficultySlider = slider,
                        .Calendar = manager,
                        .PresetCard = poses[i]});
            Ref<DraftCard> cardRef = card;
            button->AddListener([cardRef] {
                if (auto* c = cardRef.Get()) c->ChooseCard();
            });
            presets.push_back(card);
        }
    }
    // Back closes the enlarged view (any preset card does it; they share the view).
    Ref<DraftCard> backRef = presets.empty() ? nullptr : presets.front();
    MakeButton(PoseBackButtonName, preview, "Back", Centre, {-180, -400}, {320, 115}, [backRef] {
        if (auto* c = backRef.Get()) c->DeselectSelected();
    });
    // The preview comes above the cards.
    preview->transform().SetAsLastSibling();
}

} // namespace Quorvane::Scenes
