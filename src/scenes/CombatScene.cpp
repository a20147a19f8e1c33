#include "scenes/CombatScene.h"

#include "combat_ui/FirstFightGuide.h"
#include "hand/PileCounts.h"

#include "audio/ButtonSFX.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cards/Catalogue.h"
#include "combat/CombatManager.h"
#include "combat/TurnSystem.h"
#include "combat/characters/Enemy.h"
#include "combat/characters/EnemyHair.h"
#include "combat/characters/Player.h"
#include "combat/characters/TargetingSystem.h"
#include "combat_ui/CameraEffects.h"
#include "combat_ui/CardFlight.h"
#include "engine/physics/Collider2D.h"
#include "util/PingPongHue.h"
#include "util/PlayerSpriteMask.h"
#include "util/SpriteSheetAnimator.h"
#include "combat_ui/DisperseFXAmongRenderers.h"
#include "combat_ui/EnemyIndicatorTooltip.h"
#include "combat_ui/FloatingChangeLabel.h"
#include "combat_ui/GuardTooltip.h"
#include "combat_ui/GuardUI.h"
#include "combat_ui/HoverTooltip.h"
#include "combat_ui/ImpactFeedback.h"
#include "combat_ui/LerpSlider.h"
#include "combat_ui/StatusHoverTooltip.h"
#include "combat_ui/SummonIndicatorTooltip.h"
#include "combat_ui/TextValueChanger.h"
#include "engine/ui/Slider.h"
#include "combat_ui/HealthUI.h"
#include "combat_ui/ManaUI.h"
#include "combat_ui/ParticleSystemManager.h"
#include "combat_ui/StatusUI.h"
#include "combat_ui/ButtonGlow.h"
#include "combat_ui/CombatantShow.h"
#include "combat_ui/EndTurnShow.h"
#include "combat_ui/TurnCaption.h"
#include "combat_ui/animation/EnemyAnimation.h"
#include "combat_ui/animation/PlayerAnimation.h"
#include "core/DumpState.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "layout/AnchorSprite.h"
#include "layout/GiveWay.h"
#include "layout/LetterBoxing.h"
#include "scenes/ScreenLayout.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UI.h"
#include "hand/CardCloseUp.h"
#include "hand/CardFormatter.h"
#include "hand/HandManager.h"
#include "menu/EndScreen.h"
#include "progression/DraftCard.h"
#include "progression/DraftManager.h"
#include "progression/ProgressionSystem.h"
#include "scenes/CatalogueWiring.h"
#include "scenes/HandBuilder.h"
#include "scenes/MenuScene.h"
#include "scenes/SummonBuilder.h"
#include "scenes/Ui.h"
#include "summon/MinigameManager.h"
#include "summon/SummonAnimator.h"

namespace Quorvane::Scenes {

using namespace engine;
using Combat::CombatManager;
using Combat::TurnSystem;
using Combat::CharacterSystem::Enemy;
using Combat::CharacterSystem::EnemyHair;
using Combat::CharacterSystem::GuardUI;
using Combat::CharacterSystem::HealthUI;
using Combat::CharacterSystem::ManaUI;
using Combat::CharacterSystem::Player;
using Combat::CharacterSystem::StatusUI;
using Combat::CharacterSystem::TargetingSystem;
using Combat::UI::DisperseFXAmongRenderers;
using Combat::UI::EnemyIndicatorTooltip;
using Combat::UI::HoverTooltip;
using Quorvane::Deck::Card::CardFormatter;
using Quorvane::Deck::Card::EffectType;
using Quorvane::Deck::Card::HandManager;
using Progression::DraftCard;
using Progression::DraftManager;

namespace {

// The draft's layout in screen-canvas units (1080 high, at least 1440 wide): the offers keep within
// 720 of the middle, so they stay whole on a 4:3 screen.
// The prompt sits below the victory panel's title and line, which show through the backdrop.
constexpr float DraftPromptY = 205.f;
constexpr Vec2 DraftCardSize{380.f, 532.f}; // the card view's own proportions
constexpr float DraftCardGap = 430.f;
constexpr float DraftCardY = -190.f;
constexpr Vec2 SelectedCardPos{190.f, 70.f};
// The enlarged card's pop-ups keep clear of its cost gem, which stands out past the card's edge.
constexpr float SelectedPopupGap = 60.f;

// The close-up of a card the finger rests on: large enough that its description reads at about 50
// pixels a line on a 1080-pixel phone, right of the middle with its pop-ups on the left, the pair
// centred on the screen.
constexpr Vec2 CloseUpCardSize{680.f, 952.f}; // the card view's own proportions
constexpr Vec2 CloseUpCardPos{280.f, 0.f};


// ---- pictures --------------------------------------------------------------------------------------

// A picture that is not there yet (art still on its way) is simply not drawn; the missing file is
// not an error of the fight.
SpritePtr Art(const std::string& path)
{
    if (path.empty() || !Assets::Exists(path)) return nullptr;
    return Sprites::Load(path);
}

// The art's pixels at ArtScale, whatever the picture's natural size in the file.
Vec2 ArtSize(float widthPx, float heightPx) { return {widthPx * CombatScene::ArtScale, heightPx * CombatScene::ArtScale}; }

SpriteRenderer* WorldSprite(const std::string& name, GameObject* parent, const std::string& picture, Vec2 localPos,
                            Vec2 size, const std::string& layer, int order)
{
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = {localPos.x, localPos.y, 0};
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = Art(picture);
    sr->size = size;
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
}

Image* Picture(const std::string& name, GameObject* parent, const std::string& picture, Vec2 anchor, Vec2 pos, Vec2 size,
               Color color = Color::White())
{
    GameObject* g = CreateUIObject(name, parent, anchor, anchor, pos, size);
    auto* img = g->AddComponent<Image>();
    img->sprite = Art(picture);
    img->color = color;
    img->raycastTarget = false;
    img->preserveAspect = true;
    return img;
}

// A canvas in the world, 100 canvas units to a world unit (one unit a pixel at 1080 lines).
GameObject* WorldCanvas(const std::string& name, GameObject* parent, Vec2 localPos, Vec2 size, const std::string& layer,
                        int order)
{
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<RectTransform>();
    rect->sizeDelta = size;
    auto* canvas = g->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::World;
    canvas->sortingLayerName = layer;
    canvas->sortingOrder = order;
    g->transform().localPosition = {localPos.x, localPos.y, 0};
    g->transform().localScale = {0.01f, 0.01f, 1};
    return g;
}

Label* Number(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, float fontSize, Color color)
{
    Label* l = MakeLabel(name, parent, "0", {0.5f, 0.5f}, pos, size, fontSize, color, true);
    l->wrap = false;
    return l;
}

} // namespace

// The shared pop-up of the fight's widgets, made with the scene; the client's template, made later,
// finds it here.
engine::Ref<HoverTooltip>& FightTooltip()
{
    static engine::Ref<HoverTooltip> tooltip;
    return tooltip;
}

namespace {

// Where the fight's widgets sit and how their numbers float, in canvas units (one a pixel at 1080
// lines). Named so the screen's layout can anchor them.
// A widget a finger touches answers in a square at least 7 % of a 4:3 screen's height (whose world
// canvases show 1440 units), however small its picture.
constexpr Vec2 TouchSize{104, 104};
constexpr Vec2 HealthBarSize{400, 52};
constexpr Vec2 HeartSize{70, 70}; // at the bar's left end
// The number on the bar, a little right of its middle so the heart leaves it room.
constexpr Vec2 HealthNumberPos{14, 2}, HealthNumberSize{300, 48};
constexpr float HealthNumberFont = 34;
constexpr Vec2 GuardNumberPos{0, 2}, GuardNumberSize{80, 60};
constexpr float GuardNumberFont = 38;
constexpr Vec2 FloatingChangeSize{220, 80}; // a change's number, as it rises
constexpr Vec2 GuardIconSize{88, 88};
constexpr Vec2 StatusIconSize{66, 66};
// A status's number on its dark chip at the icon's lower right.
constexpr Vec2 StatusChipPos{-8, 10}, StatusChipSize{44, 38}, StatusNumberSize{44, 36};
constexpr float StatusNumberFont = 28;
// Above each figure, in canvas units from the health bar's middle: the guard left of the bar and the
// demon's icon right of it, both hanging low so that the row of statuses above the bar clears their
// touch squares; the client's intent and name above the statuses, clear of their touch squares too.
// The statuses' number chips hang below their icons and the intent's below it: each row stands
// high enough that a chip keeps a gap above what is under it.
constexpr float HudBadgeY = -44, StatusRowY = 80, IntentY = 192;
constexpr Vec2 GuardPos{-250, HudBadgeY};
constexpr Vec2 StatusRowSize{480, 70};
constexpr Vec2 PlayerSummonIconPos{255, HudBadgeY};
constexpr Vec2 PlayerSummonIconSize = TouchSize;
constexpr Vec2 EnemyNamePos{-250, IntentY}, EnemyNameSize{360, 60};
constexpr float EnemyNameFont = 44;
constexpr Vec2 EnemyIntentPos{0, IntentY}, EnemyIntentSize = TouchSize;
constexpr Vec2 IntentChipPos{4, 14}, IntentChipSize{64, 50};
constexpr float IntentNumberFont = 40;
// The figures, in the art's pixels (drawn at ArtScale) and world units.
constexpr Vec2 ChairArt{700, 900};
constexpr float ChairArmsReach = 615; // the chair's arms, the widest of it, across
constexpr Vec2 EnemyFigureArt{600, 800};
constexpr float EnemyFigureRise = 30; // art pixels above the chair's middle
constexpr float EnemyHudY = 2.5f;     // world units above the chair's middle
constexpr Vec2 EnemyHudSize{620, 2 * (IntentY + 60)};
constexpr float PlayerHudY = 2.75f;   // world units above the stylist's middle
// Where the figures' middles stand, in world units: at shares of the visible width from the screen's
// middle, kept between a nearest and a farthest place (x, y) so that they stay whole on a 4:3 screen
// and do not drift apart on a 21:9 one.
constexpr float PlayerWidthShare = 0.31f, EnemyWidthShare = 0.29f;
constexpr Vec2 PlayerFromMiddle{4.9f, 7.2f}, EnemyFromMiddle{4.6f, 7.0f};
constexpr float FiguresY = -0.39f;
// The demon, in world units.
namespace DemonLayout {
constexpr float Size = 3.f;
constexpr float BesideThePlayer = 2.4f; // its middle right of hers: its box starts where she ends
constexpr float Bob = 0.14f;            // its idle bob's height (the demon's animator)
} // namespace DemonLayout
// The phase caption's backing at its full width, in world units.
constexpr float CaptionFullWidth = 7.6f;
constexpr float BadgeGlowScale = 1.7f;        // the glow behind a badge, against the badge
constexpr float FloatDistance = 95.f;         // how far a change rises
constexpr float FloatWobble = 10.f;           // its sideways swing
constexpr float HealthFloatFont = 56.f;       // a damage or heal number above the bar
constexpr float BadgeFloatFont = 44.f;        // a badge's change
constexpr Vec2 TooltipPos{0, -230};           // the pop-up, below the day's title
constexpr Vec2 TooltipSize{980, 150};
constexpr Vec2 TooltipPadding{60, 30};        // the text's box inside the pop-up's
constexpr float TooltipFont = 40.f, TooltipMinFont = 30.f;
constexpr Vec2 ManaGaugePos{150, 165}; // from the screen's bottom-left corner
// The pile counts right of the mana, under the stylist's feet; the discard count is a button a
// finger can hit (at least 7 % of the screen's height).
constexpr Vec2 PileCountSize{230, 84};
constexpr Vec2 DrawCountPos{405, 170};
// A finger-sized button on every screen: 7 % of the 1440 units a 4:3 screen is high; wide enough for
// "Discard 0" on one line at the count's full size, and still clear of the hand's first card.
constexpr Vec2 DiscardButtonPos{405, 66}, DiscardButtonSize{270, 106};
// The guide's bubble: two short lines of text.
constexpr Vec2 GuideBubbleSize{620, 150};
constexpr Vec2 ManaGaugeSize{190, 190};
constexpr Vec2 ManaGlowSize{250, 250};
constexpr float ManaBob = 6.f;             // the idle bob's height
constexpr float ManaShakePosition = 10.f;  // how far a change shakes the gauge
constexpr float ManaShakeRotation = 6.f;   // degrees
constexpr float ManaShakeScale = 0.12f;
constexpr Vec2 ManaGlowFlashScale{1.25f, 0.9f}; // the refusal's glow grows from y to x
constexpr int ImpactNumbersOrder = 5; // over the figures' widgets (0), under the end panels (10)
constexpr Color HealthFloatColor{0.86f, 0.16f, 0.2f, 1.f};
constexpr Color GuardTint{0.78f, 0.9f, 1.f, 1.f}; // also the guard's floating numbers

} // namespace

// A TextValueChanger for a number: its changes float on `layer` (the widget's canvas), so a badge's
// number floats on when the badge hides.
TextValueChanger* CombatScene::FloatingNumber(GameObject* host, Label* number, GameObject* layer, float fontSize,
                                              Color color)
{
    auto* changer = host->AddComponent<TextValueChanger>();
    changer->Wire({.Number = number,
                   .FloatLayer = layer,
                   .FloatingText = Template{"Floating Change",
                                            [fontSize](GameObject& g) {
                                                g.AddComponent<RectTransform>()->sizeDelta = FloatingChangeSize;
                                                auto* label = g.AddComponent<Label>();
                                                label->bold = true;
                                                label->wrap = false;
                                                label->fontSize = fontSize;
                                            }},
                   .FloatDistance = FloatDistance,
                   .Wobble = FloatWobble,
                   .Color = color});
    return changer;
}

namespace {

// A glow behind a badge, clear until it pulses.
Image* BadgeGlow(const std::string& name, GameObject* badge, Vec2 badgeSize, Color color)
{
    Image* glow = Picture(name, badge, "svg/ui/glow.svg", {0.5f, 0.5f}, {0, 0}, badgeSize * BadgeGlowScale,
                          color.WithAlpha(0.f));
    glow->gameObject()->transform().SetAsFirstSibling();
    return glow;
}

// A clear square a finger can find, centred in its parent, for a widget whose picture is smaller.
GameObject* TouchSquare(const std::string& name, GameObject* parent)
{
    GameObject* g = CreateUIObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, TouchSize);
    auto* touch = g->AddComponent<Image>();
    touch->color = Color(1, 1, 1, 0);
    touch->raycastTarget = true;
    return g;
}

template <class T> T* AddTooltip(GameObject* widget)
{
    auto* tooltip = widget->AddComponent<T>();
    tooltip->SetHoverTooltip(FightTooltip().Get());
    return tooltip;
}

} // namespace

// ---- widgets ---------------------------------------------------------------------------------------

// Health bar with its number; the heart sits at its left end.
HealthUI* CombatScene::MakeHealthBar(HealthUI::Links& links, const std::string& owner, GameObject* hud, Vec2 pos)
{
    GameObject* bar = CreateUIObject(owner + " Health Bar", hud, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, HealthBarSize);
    auto* health = bar->AddComponent<HealthUI>();
    Picture(owner + " Health Back", bar, "svg/ui/bar_back.svg", {0.5f, 0.5f}, {0, 0}, HealthBarSize);
    Image* fill = Picture(owner + " Health Fill", bar, "svg/ui/bar_fill.svg", {0.5f, 0.5f}, {0, 0}, HealthBarSize);
    fill->preserveAspect = false;
    fill->filled = true;
    fill->fillMethod = FillMethod::Horizontal;
    Picture(owner + " Heart", bar, "svg/ui/heart.svg", {0, 0.5f}, {0, 0}, HeartSize);
    Label* text = Number(owner + " Health Text", bar, HealthNumberPos, HealthNumberSize, HealthNumberFont, Palette::Cream);
    bar->AddComponent<engine::Canvas>()->drawnAsOnePicture = true; // its four parts in one draw
    // The bar is only shown, never dragged.
    auto* slider = bar->AddComponent<Slider>();
    slider->interactable = false;
    slider->fillRect = fill->transform().rect();
    auto* glide = bar->AddComponent<Combat::UI::LerpSlider>();
    glide->Wire({slider});
    TextValueChanger* number = FloatingNumber(bar, text, hud, HealthFloatFont, HealthFloatColor);
    links.Bar = glide;
    links.Number = number;
    return health;
}

GuardUI* CombatScene::MakeGuardBadge(const std::string& owner, Combat::CharacterSystem::Character* who, GameObject* hud, Vec2 pos)
{
    GameObject* holder = CreateUIObject(owner + " Guard", hud, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, TouchSize);
    GameObject* badge = TouchSquare(owner + " Guard Badge", holder);
    Image* glow = BadgeGlow(owner + " Guard Glow", badge, GuardIconSize, GuardTint);
    Image* icon = Picture(owner + " Guard Icon", badge, "svg/ui/shield.svg", {0.5f, 0.5f}, {0, 0}, GuardIconSize,
                          GuardTint);
    // A touch explains the guard.
    AddTooltip<GuardTooltip>(badge);
    Label* label = Number(owner + " Guard Number", badge, GuardNumberPos, GuardNumberSize, GuardNumberFont, Palette::Ink);
    badge->SetActive(false);
    auto* guard = holder->AddComponent<GuardUI>();
    guard->Wire({{badge, glow, icon, FloatingNumber(holder, label, hud, BadgeFloatFont)}, who});
    return guard;
}

StatusUI* CombatScene::MakeStatusRow(const std::string& owner, Combat::CharacterSystem::Character* who, GameObject* hud,
                                     Vec2 pos)
{
    static const char* icons[StatusUI::SlotCount] = {"svg/status/block.svg",  "svg/status/burn.svg",
                                                     "svg/status/paralysis.svg", "svg/status/spikes.svg",
                                                     "svg/status/weak.svg",   "svg/status/vulnerable.svg"};
    // Each kind glows in its own colour.
    static constexpr Color tints[StatusUI::SlotCount] = {
        {0.62f, 0.82f, 1.f, 1.f}, {1.f, 0.55f, 0.2f, 1.f}, {1.f, 0.9f, 0.25f, 1.f},
        {0.75f, 0.75f, 0.8f, 1.f}, {0.7f, 0.55f, 0.95f, 1.f}, {0.95f, 0.4f, 0.6f, 1.f}};
    GameObject* row = CreateUIObject(owner + " Statuses", hud, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, StatusRowSize);
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 0; // the touch squares keep the icons apart
    layout->childAlignment = TextAnchor::MiddleCenter;
    auto* status = row->AddComponent<StatusUI>();
    StatusUI::Links indicators{.Who = who};
    for (int slot = 0; slot < StatusUI::SlotCount; ++slot) {
        const std::string n = std::to_string(slot);
        GameObject* badge = TouchSquare(owner + " Status " + n, row);
        Image* glow = BadgeGlow(owner + " Status Glow " + n, badge, StatusIconSize, tints[slot]);
        Image* icon = Picture(owner + " Status Icon " + n, badge, icons[slot], {0.5f, 0.5f}, {0, 0}, StatusIconSize);
        AddTooltip<Combat::UI::StatusHoverTooltip>(badge)->SetType(StatusUI::KindOf(slot));
        // The number sits on a dark chip at the icon's corner so it reads on any icon colour.
        Image* chip = Picture(owner + " Status Chip " + n, icon->gameObject(), "", {1, 0}, StatusChipPos, StatusChipSize,
                              Palette::Ink.WithAlpha(0.85f));
        Label* label = Number(owner + " Status Number " + n, chip->gameObject(), {0, 1}, StatusNumberSize,
                              StatusNumberFont, Palette::Cream);
        TextValueChanger* number = FloatingNumber(row, label, hud, BadgeFloatFont);
        badge->SetActive(false);
        indicators.Indicators[static_cast<size_t>(slot)] = {badge, glow, icon, number};
    }
    status->Wire(std::move(indicators));
    return status;
}

namespace {

// ---- the hair rigs ---------------------------------------------------------------------------------

// Every rig has the same five pieces in the same 300-pixel box around the face, so one animator
// serves them all. A piece the art does not have stays as an empty child, so the animator's tracks
// always find their target.
void BuildHair(GameObject& root, const std::string& hairName)
{
    struct Piece {
        const char* child;
        const char* file;
        int order;
    };
    static const Piece pieces[] = {
        {"Back", "back", 1}, {"Left", "left", 4}, {"Right", "right", 4}, {"Top", "top", 5}, {"Fringe", "fringe", 6}};
    root.name = hairName;
    auto* hair = root.AddComponent<EnemyHair>();
    auto* animator = root.AddComponent<Animator>();
    std::vector<Ref<SpriteRenderer>> pictures;
    // The face's centre: 190 art pixels above the client's picture centre, itself 30 above the chair's.
    GameObject* head = GameObject::Create("Head", &root);
    head->transform().localPosition = {0, 220 * CombatScene::ArtScale, 0};
    for (const Piece& p : pieces) {
        SpriteRenderer* sr = WorldSprite(p.child, head, "svg/hair/" + hairName + "_" + p.file + ".svg", {0, 0},
                                         ArtSize(300, 300), "Characters", p.order);
        pictures.emplace_back(sr);
    }
    hair->Wire({std::move(pictures), animator});
    // The controller poses the pieces by name, so it comes once they exist.
    try {
        animator->LoadController("enemy_hair");
    } catch (const AnimatorError& e) {
        Log::Error(e.what());
    }
}

} // namespace

// ---- the enemy template ----------------------------------------------------------------------------

// The client's scene object: chair, picture, chair arm and the widgets above, faded in and out as
// one. The combat setup makes it at its own position when the fight begins.
void CombatScene::BuildEnemy(GameObject& root)
{
    root.name = "Enemy";
    auto* enemy = root.AddComponent<Enemy>();
    auto* animator = root.AddComponent<Combat::CharacterSystem::Animation::EnemyAnimation>();
    auto* fx = root.AddComponent<DisperseFXAmongRenderers>();
    root.AddComponent<Combat::UI::CombatantShow>()->Wire({enemy, animator, fx});

    SpriteRenderer* chair =
        WorldSprite("Chair", &root, "svg/chair/chair.svg", {0, 0}, ArtSize(ChairArt.x, ChairArt.y), "Characters", 0);
    SpriteRenderer* figure = WorldSprite("Enemy Figure", &root, "", {0, EnemyFigureRise * CombatScene::ArtScale},
                                         ArtSize(EnemyFigureArt.x, EnemyFigureArt.y), "Characters", 2);
    SpriteRenderer* arm = WorldSprite("Chair Arm", &root, "svg/chair/chair_arm.svg", {0, 0},
                                      ArtSize(ChairArt.x, ChairArt.y), "Characters", 8);

    const Layout layout = LayoutFor(Input::ScreenSize());
    GameObject* hud = WorldCanvas("Enemy HUD", &root, {layout.EnemyHudX, EnemyHudY}, EnemyHudSize, "UI", 0);
    auto* hudGroup = hud->AddComponent<CanvasGroup>();
    HealthUI::Links healthLinks{.Who = enemy};
    HealthUI* health = MakeHealthBar(healthLinks, "Enemy", hud, {0, 0});
    MakeGuardBadge("Enemy", enemy, hud, GuardPos);
    MakeStatusRow("Enemy", enemy, hud, {0, StatusRowY});
    // The client's name beside the intent, clear of the hair that rises over the bar.
    Label* name = MakeLabel("Enemy Name", hud, "", {0.5f, 0.5f}, EnemyNamePos, EnemyNameSize, EnemyNameFont, Palette::Ink,
                            true, TextAnchor::MiddleRight);
    name->wrap = false;
    // The rune's caption stands where the day's title is, and on a screen of 16:9 and wider its last
    // word reaches over the name: the name steps aside while the rune plays, as the title does.
    if (auto* minigame = engine::FindObjectOfType<Quorvane::MinigameManager>())
        name->gameObject()->AddComponent<AspectRatio::GiveWay>()->Wire({.WhileEnabled = {minigame->Background()}});

    // The intent: the next action's icon with the amount of its attack.
    Image* intent = Picture("Enemy Intent", hud, "", {0.5f, 0.5f}, EnemyIntentPos, EnemyIntentSize);
    intent->SetEnabled(false);
    intent->raycastTarget = true; // a touch explains the intent
    auto* tooltip = AddTooltip<EnemyIndicatorTooltip>(intent->gameObject());
    // The number on its own dark chip (one object, so the two come and go together).
    GameObject* chip =
        CreateUIObject("Enemy Intent Number", intent->gameObject(), {1, 0}, {1, 0}, IntentChipPos, IntentChipSize);
    auto* chipImage = chip->AddComponent<Image>();
    chipImage->color = Palette::Ink.WithAlpha(0.9f);
    chipImage->raycastTarget = false;
    auto* amount = chip->AddComponent<Label>();
    amount->text = "0";
    amount->fontSize = IntentNumberFont;
    amount->bold = true;
    amount->wrap = false;
    amount->color = Palette::Cream;
    chip->SetActive(false);
    tooltip->Wire({amount});
    healthLinks.EnemyIndicator = tooltip;
    healthLinks.Icon = intent;
    healthLinks.Name = name;
    health->Wire(std::move(healthLinks));
    enemy->Wire({.Presentation = {.Effects = fx},
                 .Figure = figure,
                 .Chair = chair,
                 .ChairArm = arm,
                 .Hud = hudGroup});
}

namespace {

// ---- the state dump --------------------------------------------------------------------------------

// The hand's part of the "combat" section (hand, piles, the combatants' numbers) comes from the hand
// builder's provider; the fight adds the phase and the client's identity, level and next action.
std::function<nlohmann::json()>& HandSection()
{
    static std::function<nlohmann::json()> base;
    return base;
}

nlohmann::json StatusesOf(const Combat::CharacterSystem::Character& c)
{
    nlohmann::json out = nlohmann::json::object();
    for (EffectType t : c.StatusTypes())
        if (const auto* s = c.GetStatus(t)) out[Quorvane::Deck::Card::CardEffect::DescriptionFromType(t)] = s->Amount();
    return out;
}

// The widgets as a player sees them now: the numbers floating away, the badges showing, the intent's
// number and the pop-up's text while one shows.
nlohmann::json WidgetsOf()
{
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json floating = nlohmann::json::array();
    for (const auto* label : FloatingChangeLabel::Live())
        if (const auto* text = label->Text())
            floating.push_back({{"text", text->text}, {"from", label->Source}, {"alpha", text->color.a}});
    out["floating"] = floating;
    auto badges = [](const std::string& owner) {
        nlohmann::json b = nlohmann::json::object();
        if (auto* g = FindObjectByName(owner + " Guard", true))
            if (const auto* guard = g->GetComponent<GuardUI>(); guard && guard->Indicator().IsShown())
                b["Guard"] = guard->Indicator().Value();
        if (auto* g = FindObjectByName(owner + " Statuses", true))
            if (const auto* status = g->GetComponent<StatusUI>())
                for (int slot = 0; slot < StatusUI::SlotCount; ++slot)
                    if (status->Indicator(slot).IsShown()) b[Deck::Card::EffectTypeName(StatusUI::KindOf(slot))] = status->Indicator(slot).Value();
        return b;
    };
    out["playerBadges"] = badges("Player");
    out["enemyBadges"] = badges("Enemy");
    if (auto* intentObject = FindObjectByName("Enemy Intent", true))
        if (const auto* intent = intentObject->GetComponent<EnemyIndicatorTooltip>())
            out["intentNumber"] = intent->ShownAmount();
    const auto* popup = FightTooltip().Get();
    out["tooltip"] = popup && popup->IsShown() ? nlohmann::json(popup->Text()) : nlohmann::json();
    return out;
}

nlohmann::json CombatSection()
{
    auto* combat = CombatManager::Instance.Get();
    if (!combat) return HandSection() ? HandSection()() : nullptr;
    nlohmann::json out = HandSection() ? HandSection()() : nlohmann::json();
    if (!out.is_object()) out = nlohmann::json::object();
    auto* player = FindObjectOfType<Player>(true);
    auto* enemy = FindObjectOfType<Enemy>(true);
    auto* turns = FindObjectOfType<TurnSystem>(true);
    out["phase"] = TurnSystem::PhaseName(turns ? turns->Phase() : TurnSystem::TurnPhase::None);
    out["widgets"] = WidgetsOf();
    if (player) {
        nlohmann::json& p = out["player"];
        if (!p.is_object()) p = nlohmann::json::object();
        p["health"] = player->CurrentHealth();
        p["maximum"] = player->MaximumHealth();
        p["guard"] = player->CurrentDefense();
        if (!p.contains("statuses")) p["statuses"] = StatusesOf(*player);
        p["mana"] = player->CurrentMana;
        p["maximumMana"] = player->MaximumMana();
        p["runHealth"] = Player::RunHealth();
    }
    if (enemy) {
        nlohmann::json& e = out["enemy"];
        if (!e.is_object()) e = nlohmann::json::object();
        const auto& def = enemy->Scriptable();
        const auto next = enemy->NextAction();
        e["health"] = enemy->CurrentHealth();
        e["maximum"] = enemy->MaximumHealth();
        e["guard"] = enemy->CurrentDefense();
        if (!e.contains("statuses")) e["statuses"] = StatusesOf(*enemy);
        e["identity"] = def ? def->GetHashCode() : -1;
        e["name"] = def ? def->AssetName : std::string();
        e["displayName"] = def ? def->Name : std::string();
        e["level"] = enemy->Level;
        e["nextAction"] = next ? next->Name : std::string();
    }
    return out;
}

void RegisterCombatSection()
{
    std::function<nlohmann::json()> current = Core::DumpState::Section("combat");
    auto* const* mine = current.target<nlohmann::json (*)()>();
    if (!(mine && *mine == &CombatSection)) HandSection() = std::move(current);
    Core::DumpState::AddSection("combat", &CombatSection);
}

} // namespace

// ---- layout ----------------------------------------------------------------------------------------

CombatScene::Layout CombatScene::LayoutFor(Vec2 screenPixels)
{
    Layout l;
    const ScreenLayout::View view = ScreenLayout::Visible(screenPixels);
    l.WorldWidth = view.Width;
    l.WorldHeight = view.Height;
    l.OrthographicSize = view.OrthographicSize;
    l.PlayerX = -std::clamp(PlayerWidthShare * l.WorldWidth, PlayerFromMiddle.x, PlayerFromMiddle.y);
    l.EnemyX = std::clamp(EnemyWidthShare * l.WorldWidth, EnemyFromMiddle.x, EnemyFromMiddle.y);
    l.FigureY = FiguresY;
    // Each figure's widgets reach 3 units to either side of it.
    constexpr float HudHalfWidth = 3.f, Margin = 0.15f;
    const float half = 0.5f * l.WorldWidth;
    l.PlayerHudX = std::max(0.f, -half + Margin + HudHalfWidth - l.PlayerX);
    l.EnemyHudX = std::min(0.f, half - Margin - HudHalfWidth - l.EnemyX);
    // The demon's box, bob included, keeps below the lowest of the stylist's widgets (the demon's
    // own icon at the bar's right end) and clear of her figure.
    l.DemonSize = DemonLayout::Size;
    l.DemonX = l.PlayerX + DemonLayout::BesideThePlayer;
    const float widgetsFoot = l.FigureY + PlayerHudY + 0.01f * (PlayerSummonIconPos.y - 0.5f * PlayerSummonIconSize.y);
    l.DemonY = widgetsFoot - Margin - DemonLayout::Bob - 0.5f * l.DemonSize;
    // The caption fills what is left between the demon and the chair, up to its full width.
    const float left = l.DemonX + 0.5f * l.DemonSize + Margin;
    const float right = l.EnemyX - 0.5f * ChairArmsReach * ArtScale - Margin;
    l.CaptionWidth = std::min(CaptionFullWidth, right - left);
    l.CaptionX = 0.5f * (left + right);
    return l;
}

void CombatScene::RegisterHairTemplates()
{
    std::vector<std::string> names;
    if (const auto& catalogue = CatalogueStore::Get())
        for (const auto& enemy : catalogue->Enemies())
            if (enemy && !enemy->Hair.empty()) names.push_back(enemy->Hair);
    for (const std::string& name : names)
        if (!Resources::Load(name)) Resources::Register(Template{name, [name](GameObject& g) { BuildHair(g, name); }});
}
// ---- the scene's layout ----------------------------------------------------------------------------

namespace {

// The salon, in world units.
namespace SalonLayout {
constexpr float BackgroundCover = 1.08f; // the picture covers the view and a camera shake's worth more
// On the wall between the mirrors, above the figures' widgets, on a 16:9 screen; on any other its top
// keeps the same share of the screen's height below the screen's top, and its height the same share
// of the screen's, as the wall's own pictures do on the background that covers the screen.
constexpr Vec2 SignPos{0, 2.35f};
constexpr Vec2 SignSize{2.0f, 1.3f};
constexpr float SignTopBelowScreenTop =
    (0.5f * ScreenLayout::ReferenceWorldHeight - SignPos.y - 0.5f * SignSize.y) / ScreenLayout::ReferenceWorldHeight;
constexpr int SignFrames = 4;
constexpr float SignFramesPerSecond = 5.f;
constexpr float SignHueSeconds = 3.f; // pink to teal, and back as long
constexpr Color SignPink = Color::Hex(0xFF7AB8FF), SignTeal = Color::Hex(0x5FE3D0FF);
} // namespace SalonLayout

// The stylist on the left, in world units; her widgets in canvas units.
namespace PlayerLayout {
constexpr Vec2 FigureArt{600, 900}; // the art's pixels
// The mask covers the sorting orders of her own pictures, which sit between these.
constexpr int MaskBackOrder = 1, FigureOrder = 2, MaskFrontOrder = 3;
constexpr float HitRadius = 1.1f;          // where a blow lands: her chest
constexpr Vec2 HitOffset{0.f, 1.1f};
constexpr Vec2 HudSize{640, 220};
} // namespace PlayerLayout

// The screen canvas's own widgets, in canvas units from the edge they are pinned to.
namespace ScreenWidgetsLayout {
constexpr Vec2 DayTitlePos{0, -62}, DayTitleSize{700, 96}; // from the top's middle
constexpr float DayTitleFont = 64;
constexpr Color ManaGlowTint{0.72f, 0.55f, 1.f, 0.9f};
constexpr Color ManaEmptyTint{0.35f, 0.3f, 0.4f, 1};
constexpr Color ManaFollowTint{1.f, 0.93f, 0.8f, 0.85f}; // pale, so spent mana drains away behind
constexpr Vec2 ManaNumberPos{0, -14}, ManaNumberSize{150, 100};
constexpr float ManaNumberFont = 76;
constexpr Vec2 EndTurnPos{-190, 250}, EndTurnSize{320, 126}; // from the bottom-right corner
constexpr float EndTurnFont = 46;
// The pulse behind the button: a larger copy of its pill, tinted warm.
constexpr Vec2 EndTurnGlowSize{360, 170}, EndTurnHaloOffset{0, -2}, EndTurnHaloSize{372, 166};
constexpr Color EndTurnHaloTint{1.f, 0.97f, 0.5f, 0.95f};
constexpr float PileCountFont = 40, PileCountMinFont = 28;
} // namespace ScreenWidgetsLayout

// "Your Turn!" and "Enemy's Turn...": in the world between the widgets above the figures and the hand.
namespace CaptionLayout {
constexpr float CanvasY = 0.6f; // world units
constexpr float Height = 150;
constexpr int Order = -10; // below the cards, so a card held up over it stays in view
constexpr float TextInset = 40; // the words' box inside the backing
// "Enemy's Turn..." shrinks to the room beside the demon on a 16:9 screen.
constexpr float Font = 108, MinFont = 54;
// Solid, the shade the ink once showed over the wall at half strength: a see-through backing let the
// demon's aura or a card behind it tint a part of it, so it read in several shades.
constexpr Color Backing{0.561f, 0.482f, 0.482f, 1.f};
} // namespace CaptionLayout

// The first fight's guide.
namespace GuideLayout {
constexpr Vec2 PlayLineAnchor{0.5f, 0.35f}; // a card released above this line is played
constexpr Vec2 PlayLineSize{4000, 6};      // wider than any screen
constexpr float Font = 38;
// The longest hint takes three lines; a screen whose font rounds up a pixel would push it past the
// card, so it may shrink a little instead.
constexpr float MinFont = 34;
constexpr Vec2 FaceInset{12, 12}; // the ink outline round the cream face
} // namespace GuideLayout

// The end panels, in canvas units from the middle of a world canvas as high as the view and wider.
namespace EndPanelLayout {
// Past the view's edges on every side, through a shake, however tall the screen shows the world.
constexpr float Overscan = 220;
constexpr int Order = 10;
constexpr Vec2 TitleSize{1200, 170};
constexpr float TitleFont = 136;
constexpr Vec2 VictoryTitlePos{0, 420}, VictorySubtitlePos{0, 320}, VictorySubtitleSize{1200, 80};
constexpr float VictorySubtitleFont = 52;
// A defeat keeps to the middle column between the two figures, which stay dimmed behind it.
constexpr Vec2 DefeatTitlePos{0, 425}, DefeatTitleSize{900, 170};
constexpr Vec2 DefeatSubtitlePos{0, 292}, DefeatSubtitleSize{520, 120};
constexpr float DefeatSubtitleFont = 42;
constexpr Vec2 ButtonSize{440, 140};
constexpr Vec2 TryAgainPos{0, 45}, MainMenuPos{0, -125};
constexpr Vec2 FinalTitlePos{0, 380}, FinalTitleSize{1400, 170};
constexpr float FinalTitleFont = 130;
constexpr int ScoreLines = 4; // mana, cards, turns, and the score, larger
constexpr float ScoreTopY = 200, ScoreLineStep = 95;
// A line's box ends a gap short of its "New Best!" marker, so a larger text size, which grows the line
// as far as its box, never brings the two together.
constexpr float ScoreLineX = -80, ScoreMarkerX = 540;
constexpr Vec2 ScoreLineSize{820, 86}, ScoreMarkerSize{300, 80};
constexpr float ScoreLineFont = 54, ScoreTotalFont = 62, ScoreMarkerFont = 44;
constexpr Vec2 ContinuePos{0, -330};
} // namespace EndPanelLayout

// The draft's words and the enlarged card's buttons, in screen-canvas units from the middle.
namespace DraftLayout {
constexpr Vec2 PromptSize{1300, 120};
constexpr float PromptFont = 88;
constexpr float HintBelowPrompt = 90;
constexpr Vec2 HintSize{1200, 60};
constexpr float HintFont = 40;
constexpr float ButtonsBelowCard = 85; // the enlarged card's Back and Take It
constexpr float ButtonsApart = 170;    // each from the card's middle
constexpr Vec2 ButtonSize{300, 110};
} // namespace DraftLayout

// Which canvas draws over which, back to front.
namespace CanvasOrder {
constexpr int Screen = 10, Tooltip = 15, CloseUp = 40, Draft = 50;
} // namespace CanvasOrder

} // namespace

// ---- the scene's regions ---------------------------------------------------------------------------

struct CombatScene::SalonParts {
    GameObject* Camera = nullptr;
    SpriteRenderer* Background = nullptr;
    GameObject* WallSign = nullptr;
};

struct CombatScene::PlayerParts {
    GameObject* Object = nullptr;
    Player* ThePlayer = nullptr;
    Combat::CharacterSystem::Animation::PlayerAnimation* Animation = nullptr;
    SpriteRenderer* Figure = nullptr;
    SpriteMask* Mask = nullptr;
    GameObject* Hud = nullptr;
    Player::Links Links; // her widgets; LinkFight adds the fight's parts and wires her
};

struct CombatScene::ScreenParts {
    GameObject* Canvas = nullptr;
    Label* DayTitle = nullptr;
    Button* EndTurn = nullptr;
    CanvasGroup* EndTurnGlow = nullptr;
};

struct CombatScene::CaptionParts {
    GameObject* Canvas = nullptr;
    Image* Backing = nullptr;
    Label* Text = nullptr;
};

// Texts that step aside while a panel drawn over them is up.
struct CombatScene::GivingWay {
    Label* Text = nullptr;
    std::vector<Ref<GameObject>> Panels;
};

struct CombatScene::EndParts {
    EndScreen* Screen = nullptr;
    EndScreen::Links Links; // the panels'; LinkEndPanels adds the fight's parts and wires them
    std::vector<GivingWay> Titles; // the victory's words, which the draft covers
};

struct CombatScene::DraftParts {
    GameObject* Panel = nullptr;
    std::vector<GivingWay> Words; // the prompt and hint, which the enlarged card covers
};

CombatScene::SalonParts CombatScene::BuildSalon(const Layout& L)
{
    SalonParts parts;
    parts.Camera = GameObject::Create("Main Camera");
    parts.Camera->tag = "MainCamera";
    auto* camera = parts.Camera->AddComponent<Camera>();
    camera->orthographicSize = ScreenLayout::ReferenceOrthographicSize;
    parts.Camera->AddComponent<LetterBoxing>()->Wire({ScreenLayout::ReferenceWorldWidth});
    camera->backgroundColor = Palette::Apricot;
    parts.Camera->AddComponent<Combat::CameraEffects>();
    parts.Background = WorldSprite("Background", nullptr, "svg/ui/background_combat.svg", {0, 0}, {0, 0}, "Background", 0);
    if (parts.Background->sprite) {
        // At its own proportions, covering the whole view on any screen shape.
        const Vec2 picture = parts.Background->sprite->SizePixels;
        const Vec2 cover{L.WorldWidth * SalonLayout::BackgroundCover, L.WorldHeight * SalonLayout::BackgroundCover};
        const float scale = std::max(cover.x / picture.x, cover.y / picture.y);
        parts.Background->size = picture * scale;
    }
    // The salon's neon sign on the wall between the mirrors: scissors that snip, their tube slowly
    // running from pink to teal and back.
    SpriteRenderer* sign = WorldSprite("Salon Sign", parts.Background->gameObject(), "svg/ui/sign/snip_0.svg",
                                       SalonLayout::SignPos, SalonLayout::SignSize, "Background", 1);
    std::vector<SpritePtr> frames;
    for (int i = 0; i < SalonLayout::SignFrames; ++i)
        if (SpritePtr f = Art("svg/ui/sign/snip_" + std::to_string(i) + ".svg")) frames.push_back(f);
    // One sign needs no random start, and a decoration must not draw from the game's generator: a
    // seeded run plays the same with or without it.
    sign->gameObject()->AddComponent<Util::SpriteSheetAnimator>()->Wire(
        {sign, frames, SalonLayout::SignFramesPerSecond, false});
    sign->gameObject()->AddComponent<Util::PingPongHue>()->Wire(
        {.Sprites = {sign},
         .Colours = {SalonLayout::SignPink, SalonLayout::SignTeal, SalonLayout::SignHueSeconds, true}});
    sign->gameObject()->AddComponent<AspectRatio::AnchorSprite>()->Wire(
        {.Sprite = sign,
         .Place = {.Anchor = AnchorType::TopCenter,
                   .Pivot = AnchorType::TopCenter,
                   .HeightShare = SalonLayout::SignSize.y / ScreenLayout::ReferenceWorldHeight,
                   .Position = {0, -SalonLayout::SignTopBelowScreenTop},
                   .PositionInScreenShares = true}});
    parts.WallSign = sign->gameObject();
    GameObject::Create("Particle Effects")->AddComponent<Combat::UI::ParticleSystemManager>();
    return parts;
}

// The pop-up that the fight's widgets explain themselves in: over the fight, under the day's title.
void CombatScene::BuildTooltip()
{
    GameObject* canvas = MakeCanvas("Combat Tooltip Canvas", CanvasOrder::Tooltip);
    GameObject* popup = CreateUIObject(TooltipName, canvas, {0.5f, 1}, {0.5f, 1}, TooltipPos, TooltipSize);
    auto* back = popup->AddComponent<Image>();
    back->sprite = Art("svg/ui/panel.svg");
    back->raycastTarget = false;
    Label* text = MakeLabel("Combat Tooltip Text", popup, "", {0.5f, 0.5f}, {0, 0}, TooltipSize - TooltipPadding,
                            TooltipFont, Palette::Ink);
    text->bestFit = true;
    text->minFontSize = TooltipMinFont;
    auto* tooltip = popup->AddComponent<HoverTooltip>();
    tooltip->Wire({text});
    FightTooltip() = tooltip;
    popup->SetActive(false);
}

// The stylist with her widgets. Made before the combat setup so that she starts first.
CombatScene::PlayerParts CombatScene::BuildPlayer(const Layout& L)
{
    using namespace PlayerLayout;
    PlayerParts parts;
    parts.Object = GameObject::Create("Player");
    parts.Object->transform().localPosition = {L.PlayerX, L.FigureY, 0};
    parts.ThePlayer = parts.Object->AddComponent<Player>();
    parts.Animation = parts.Object->AddComponent<Combat::CharacterSystem::Animation::PlayerAnimation>();
    auto* fx = parts.Object->AddComponent<DisperseFXAmongRenderers>();
    parts.Object->AddComponent<Combat::UI::CombatantShow>()->Wire({parts.ThePlayer, parts.Animation, fx});
    parts.Figure = WorldSprite("Player Figure", parts.Object, "svg/player/player.svg", {0, 0},
                               ArtSize(FigureArt.x, FigureArt.y), "Characters", FigureOrder);
    // The end screen lifts the mask with her pictures.
    parts.Mask = GameObject::Create("Player Mask", parts.Object)->AddComponent<SpriteMask>();
    parts.Mask->sprite = parts.Figure->sprite;
    parts.Mask->frontSortingLayerName = "Characters";
    parts.Mask->frontSortingOrder = MaskFrontOrder;
    parts.Mask->backSortingLayerName = "Characters";
    parts.Mask->backSortingOrder = MaskBackOrder;
    // The figure's picture changes with her poses; the mask keeps its shape.
    parts.Mask->gameObject()->AddComponent<Util::PlayerSpriteMask>()->Wire({parts.Figure, parts.Mask});
    // Particles that fly into her make the stylist flinch.
    auto* collider = parts.Object->AddComponent<CircleCollider2D>();
    collider->radius = HitRadius;
    collider->offset = HitOffset;
    parts.Hud = WorldCanvas("Player HUD", parts.Object, {L.PlayerHudX, PlayerHudY}, HudSize, "UI", 0);
    HealthUI::Links healthLinks{.Who = parts.ThePlayer};
    HealthUI* health = MakeHealthBar(healthLinks, "Player", parts.Hud, {0, 0});
    MakeGuardBadge("Player", parts.ThePlayer, parts.Hud, GuardPos);
    MakeStatusRow("Player", parts.ThePlayer, parts.Hud, {0, StatusRowY});
    // Right of the bar, towards the demon whose gifts it explains.
    Image* summonIcon =
        Picture("Player Summon", parts.Hud, "", {0.5f, 0.5f}, PlayerSummonIconPos, PlayerSummonIconSize);
    summonIcon->SetEnabled(false);
    summonIcon->raycastTarget = true; // a touch on the demon's icon says what it changes
    healthLinks.SummonIndicator = AddTooltip<Combat::UI::SummonIndicatorTooltip>(summonIcon->gameObject());
    healthLinks.Icon = summonIcon;
    health->Wire(std::move(healthLinks));
    parts.Links.Presentation = {.Effects = fx};
    return parts;
}

// The blows' numbers float over the figures and their widgets, below the end panels.
void CombatScene::BuildImpactNumbers(const Layout& L)
{
    GameObject* numbers =
        WorldCanvas("Impact Numbers", nullptr, {0, 0}, {L.WorldWidth * 100.f, 1080}, "UI", ImpactNumbersOrder);
    auto* impact = GameObject::Create("Impact Feedback")->AddComponent<Combat::UI::ImpactFeedback>();
    impact->Wire({numbers});
}

// The screen's own widgets: the day, the mana gauge and the end-turn button.
CombatScene::ScreenParts CombatScene::BuildScreenWidgets(Player* player)
{
    using namespace ScreenWidgetsLayout;
    ScreenParts parts;
    parts.Canvas = MakeCanvas("Combat Canvas", CanvasOrder::Screen);
    GameObject* screen = parts.Canvas;
    {
        auto* progression = Progression::ProgressionSystem::Instance.Get();
        const int day = progression ? progression->SaveState().Day : 0;
        parts.DayTitle = MakeLabel("Title", screen, "<b>Day " + std::to_string(day) + "</b>", {0.5f, 1}, DayTitlePos,
                                   DayTitleSize, DayTitleFont, Palette::Ink, true);
    }
    // The gauge's place (which the screen's layout may anchor) holds its body, which bobs and shakes
    // about that place.
    GameObject* manaPlace = CreateUIObject("Mana Gauge", screen, {0, 0}, {0, 0}, ManaGaugePos, ManaGaugeSize);
    GameObject* manaObject = CreateUIObject("Mana Body", manaPlace, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, ManaGaugeSize);
    auto* mana = manaObject->AddComponent<ManaUI>();
    {
        Image* glow = Picture("Mana Glow", manaObject, "svg/ui/mana.svg", {0.5f, 0.5f}, {0, 0}, ManaGlowSize, ManaGlowTint);
        Picture("Mana Empty", manaObject, "svg/ui/mana.svg", {0.5f, 0.5f}, {0, 0}, ManaGaugeSize, ManaEmptyTint);
        Image* follow =
            Picture("Mana Follow Fill", manaObject, "svg/ui/mana.svg", {0.5f, 0.5f}, {0, 0}, ManaGaugeSize, ManaFollowTint);
        follow->preserveAspect = false;
        follow->filled = true;
        follow->fillMethod = FillMethod::Vertical;
        Image* fill = Picture("Mana Fill", manaObject, "svg/ui/mana.svg", {0.5f, 0.5f}, {0, 0}, ManaGaugeSize);
        fill->preserveAspect = false;
        fill->filled = true;
        fill->fillMethod = FillMethod::Vertical;
        Label* number = Number("Mana Number", manaObject, ManaNumberPos, ManaNumberSize, ManaNumberFont, Palette::Cream);
        // A burst of sparks with every change of mana, kept as data like the rune's.
        auto* sparks = GameObject::Create("Mana Sparks", manaObject)->AddComponent<ParticleSystem>();
        try {
            if (auto desc = ParticleTemplates::Load("mana")) desc->ApplyTo(*sparks);
        } catch (const std::exception& e) {
            Log::Error(std::string("The mana gauge's sparks: ") + e.what());
        }
        sparks->main.playOnAwake = false;
        sparks->main.looping = false;
        mana->Wire({.Who = player,
                    .Fill = fill,
                    .FollowFill = follow,
                    .Glow = glow,
                    .Number = number,
                    .Sparks = sparks,
                    .Bob = ManaBob,
                    .ShakePosition = ManaShakePosition,
                    .ShakeRotation = ManaShakeRotation,
                    .ShakeScale = ManaShakeScale,
                    .FollowFillEase = Ease::OutQuad,
                    .GlowFadeEase = Ease::InQuad,
                    .GlowScaleEase = Ease::OutBack,
                    .GlowFlashScale = ManaGlowFlashScale});
    }
    GameObject* glowObject = CreateUIObject("End Turn Glow", screen, {1, 0}, {1, 0}, EndTurnPos, EndTurnGlowSize);
    parts.EndTurnGlow = glowObject->AddComponent<CanvasGroup>();
    parts.EndTurnGlow->alpha = 0.f;
    parts.EndTurnGlow->blocksRaycasts = false;
    Image* halo = Picture("End Turn Glow Picture", glowObject, "svg/ui/end_turn.svg", {0.5f, 0.5f}, EndTurnHaloOffset,
                          EndTurnHaloSize, EndTurnHaloTint);
    halo->preserveAspect = false;
    engine::Ref<Player> playerRef = player;
    parts.EndTurn = MakeButton(CombatScene::EndTurnButtonName, screen, "End Turn", {1, 0}, EndTurnPos, EndTurnSize,
                               [playerRef] {
                                   if (auto* p = playerRef.Get()) p->EndTurnPressed();
                               },
                               EndTurnFont);
    if (auto* img = parts.EndTurn->gameObject()->GetComponent<Image>()) img->sprite = Art("svg/ui/end_turn.svg");
    parts.EndTurn->gameObject()->SetActive(false);
    return parts;
}

// Between the widgets above the figures and the hand, on every aspect; in the world below the cards,
// so a card held up over it stays in view.
CombatScene::CaptionParts CombatScene::BuildPhaseCaption(const Layout& L)
{
    using namespace CaptionLayout;
    CaptionParts parts;
    const float width = 100.f * L.CaptionWidth;
    parts.Canvas = WorldCanvas("Phase Caption Canvas", nullptr, {L.CaptionX, CanvasY}, {width, Height}, "UI", Order);
    GameObject* backing =
        CreateUIObject("Phase Caption Backing", parts.Canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, Height});
    parts.Backing = backing->AddComponent<Image>();
    parts.Backing->color = Backing.WithAlpha(0.f);
    parts.Backing->raycastTarget = false;
    // The words keep inside their backing: a long caption shrinks to it rather than running past it.
    parts.Text = MakeLabel("Phase Caption", parts.Canvas, "", {0.5f, 0.5f}, {0, 0}, {width - TextInset, Height}, Font,
                           Color::White().WithAlpha(0.f), true);
    parts.Text->wrap = false;
    parts.Text->bestFit = true;
    parts.Text->minFontSize = MinFont;
    return parts;
}

// The piles beside the mana: what is left to draw, and the discard pile, which a tap opens.
void CombatScene::BuildPileCounts(GameObject* screen, HandManager* hand)
{
    auto* piles = screen->AddComponent<Quorvane::Deck::Card::PileCounts>();
    Label* drawCount = MakeLabel(CombatScene::DrawPileCountName, screen, "", {0, 0}, DrawCountPos, PileCountSize,
                                 ScreenWidgetsLayout::PileCountFont, Palette::Ink, true);
    Ref<Quorvane::Deck::Card::PileCounts> pilesRef = piles;
    Button* discard = MakeButton(CombatScene::DiscardPileButtonName, screen, "", {0, 0}, DiscardButtonPos,
                                 DiscardButtonSize, [pilesRef] {
                                     if (auto* p = pilesRef.Get()) p->ShowDiscardPile();
                                 },
                                 ScreenWidgetsLayout::PileCountFont);
    discard->gameObject()->AddComponent<Canvas>()->drawnAsOnePicture = true; // face and count in one draw
    // One line: a count broken under its word reads as two labels. A long count or a large text size
    // shrinks to the pill instead.
    Label* discardCount = discard->gameObject()->GetComponentInChildren<Label>();
    discardCount->wrap = false;
    discardCount->minFontSize = ScreenWidgetsLayout::PileCountMinFont;
    piles->Wire({hand, drawCount, discardCount});
}

// The first fight's guide: a hint bubble and the play line it speaks of.
RectTransform* CombatScene::BuildGuide(GameObject* screen, HandManager* hand, TurnSystem* turns, Player* player,
                                      Button* endTurn, Label* caption)
{
    using namespace GuideLayout;
    GameObject* line = MakeImage("Guide Play Line", screen, "", PlayLineAnchor, {0, 0}, PlayLineSize,
                                 Palette::Cream.WithAlpha(0.85f));
    line->GetComponent<Image>()->raycastTarget = false;
    auto* guide = GameObject::Create("First Fight Guide")->AddComponent<Combat::UI::FirstFightGuide>();
    Ref<Combat::UI::FirstFightGuide> guideRef = guide;
    Button* bubble = MakeButton(Combat::UI::FirstFightGuide::BubbleName, screen, "", {0, 0}, {0, 0}, GuideBubbleSize,
                                [guideRef] {
                                    if (auto* g = guideRef.Get()) g->Dismiss();
                                },
                                Font);
    // A card of the salon's notes: an ink outline round a cream face, the text above both.
    Label* text = bubble->gameObject()->GetComponentInChildren<Label>();
    if (auto* img = bubble->gameObject()->GetComponent<Image>()) {
        img->sprite = nullptr;
        img->color = Palette::Ink;
    }
    GameObject* face = MakeFullImage("Guide Hint Face", bubble->gameObject(), "", Palette::Cream);
    face->transform().rect()->sizeDelta = Vec2{0, 0} - FaceInset;
    face->GetComponent<Image>()->raycastTarget = false;
    face->transform().SetAsFirstSibling();
    text->bold = false;
    text->bestFit = true;
    text->minFontSize = MinFont;
    text->text = "";
    Combat::UI::FirstFightGuide::Links links;
    links.Hand = hand;
    links.Turns = turns;
    links.ThePlayer = player;
    links.Bubble = bubble->gameObject()->transform().rect();
    links.BubbleText = text;
    links.PlayLine = line;
    links.EndTurn = endTurn->gameObject()->transform().rect();
    links.Caption = caption;
    guide->Wire(std::move(links));
    return bubble->gameObject()->transform().rect();
}

// The end panels: a world canvas above the figures, so the client can be drawn over it.
CombatScene::EndParts CombatScene::BuildEndPanels(const Layout& L, TurnSystem* turns)
{
    using namespace EndPanelLayout;
    EndParts parts;
    GameObject* endCanvas =
        WorldCanvas("End Screen", nullptr, {0, 0}, {L.WorldWidth * 100.f + 2.f * Overscan, L.WorldHeight * 100.f + Overscan},
                    "UI", Order);
    auto* endScreen = endCanvas->AddComponent<EndScreen>();
    parts.Screen = endScreen;
    auto panel = [&](const std::string& name, Color backdrop) {
        GameObject* g = CreateUIObject(name, endCanvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* img = g->AddComponent<Image>();
        img->color = backdrop;
        img->raycastTarget = true; // nothing under the panel can be pressed
        g->SetActive(false);
        return g;
    };
    GameObject* victory = panel("Victory Panel", Palette::Cream.WithAlpha(0.55f));
    Label* victoryTitle = MakeLabel("Victory Title", victory, "<b>Victory!</b>", {0.5f, 0.5f}, VictoryTitlePos, TitleSize,
                                    TitleFont, Palette::Plum, true);
    Label* victorySubtitle = MakeLabel("Victory Subtitle", victory, "Another fabulous client served.", {0.5f, 0.5f},
                                       VictorySubtitlePos, VictorySubtitleSize, VictorySubtitleFont, Palette::Ink);
    parts.Titles.push_back({victoryTitle, {}});
    parts.Titles.push_back({victorySubtitle, {}});

    GameObject* defeat = panel("Defeat Panel", Palette::Ink.WithAlpha(0.72f));
    MakeLabel("Defeat Title", defeat, "<b>Defeat...</b>", {0.5f, 0.5f}, DefeatTitlePos, DefeatTitleSize, TitleFont,
              Palette::Cream, true);
    MakeLabel("Defeat Subtitle", defeat, "The client walked out.\nYour run is over.", {0.5f, 0.5f}, DefeatSubtitlePos,
              DefeatSubtitleSize, DefeatSubtitleFont, Palette::Cream);
    engine::Ref<EndScreen> screenRef = endScreen;
    MakeButton(CombatScene::TryAgainButtonName, defeat, "Try Again", {0.5f, 0.5f}, TryAgainPos, ButtonSize, [screenRef] {
        if (auto* s = screenRef.Get()) s->ReturnToMenu();
    });
    MakeButton(CombatScene::MainMenuButtonName, defeat, "Main Menu", {0.5f, 0.5f}, MainMenuPos, ButtonSize, [screenRef] {
        if (auto* s = screenRef.Get()) s->GoToMenu();
    });

    // Opaque: the client of the last fight would show through the score lines.
    GameObject* finalPanel = panel("Final Victory Panel", Palette::Mint);
    MakeLabel("Final Victory Title", finalPanel, "<b>Final Victory!</b>", {0.5f, 0.5f}, FinalTitlePos, FinalTitleSize,
              FinalTitleFont, Palette::Plum, true);
    Label* lines[ScoreLines];
    GameObject* markers[ScoreLines];
    for (int i = 0; i < ScoreLines; ++i) {
        const float y = ScoreTopY - ScoreLineStep * static_cast<float>(i);
        const bool total = i == ScoreLines - 1;
        lines[i] = MakeLabel("Score Line " + std::to_string(i), finalPanel, "", {0.5f, 0.5f}, {ScoreLineX, y},
                             ScoreLineSize, total ? ScoreTotalFont : ScoreLineFont, Palette::Ink, total,
                             TextAnchor::MiddleLeft);
        markers[i] = MakeLabel("New Best " + std::to_string(i), finalPanel, "<b>New Best!</b>", {0.5f, 0.5f},
                               {ScoreMarkerX, y}, ScoreMarkerSize, ScoreMarkerFont, Palette::Coral, true)
                         ->gameObject();
        markers[i]->SetActive(false);
    }
    engine::Ref<TurnSystem> turnsRef = turns;
    MakeButton(CombatScene::ContinueButtonName, finalPanel, "Continue", {0.5f, 0.5f}, ContinuePos, ButtonSize, [turnsRef] {
        if (auto* t = turnsRef.Get()) t->EndFinalVictoryEndScreen();
    });

    parts.Links = {.VictoryPanel = victory,
                   .DefeatPanel = defeat,
                   .FinalVictoryPanel = finalPanel,
                   .ManaUsed = lines[0],
                   .CardsUsed = lines[1],
                   .Turns = lines[2],
                   .FinalScore = lines[3],
                   .ManaUsedBest = markers[0],
                   .CardsUsedBest = markers[1],
                   .TurnsBest = markers[2],
                   .FinalScoreBest = markers[3]};
    return parts;
}

// What the end panels hide and lift once the fight is over.
void CombatScene::LinkEndPanels(EndParts& end, const PlayerParts& player, const std::vector<GameObject*>& hidden,
                                const SummonParts& summon)
{
    EndScreen::Links& links = end.Links;
    links.Player = player.Object;
    links.HiddenAtEnd.assign(hidden.begin(), hidden.end());
    links.SummoningMask = summon.MinigameLayer;
    // Drawn above the panel, back to front: the demon (if one is out), then the player; the client in
    // its chair follows (InsertEnemy).
    if (summon.Demon)
        if (auto* demonRenderer = summon.Demon->gameObject()->GetComponent<SpriteRenderer>())
            links.FrontSprites.emplace_back(demonRenderer);
    links.FrontSprites.emplace_back(player.Figure);
    links.PlayerMask = player.Mask;
    end.Screen->Wire(std::move(links));
}

// The card draft, above everything once it fades in: three cards in the real card view, and the
// chosen one enlarged with its keyword pop-ups until it is taken or put back.
CombatScene::DraftParts CombatScene::BuildDraft(TurnSystem* turns)
{
    using namespace DraftLayout;
    DraftParts parts;
    GameObject* draftObject = GameObject::Create("Draft Manager");
    auto* draft = draftObject->AddComponent<DraftManager>();
    GameObject* draftCanvas = MakeCanvas("Draft Canvas", CanvasOrder::Draft);
    GameObject* panel = CreateUIObject("Draft Panel", draftCanvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    parts.Panel = panel;
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* backdrop = panel->AddComponent<Image>();
    backdrop->color = Palette::Ink.WithAlpha(0.84f);
    backdrop->raycastTarget = true; // the fight behind the draft is not pressed through it
    Label* prompt = MakeLabel("Draft Prompt", panel, DraftManager::CardPrompt, {0.5f, 0.5f}, {0, DraftPromptY}, PromptSize,
                              PromptFont, Palette::Cream, true);
    Label* draftHint = MakeLabel("Draft Hint", panel, "Tap a card to look at it closely", {0.5f, 0.5f},
                                 {0, DraftPromptY - HintBelowPrompt}, HintSize, HintFont, Palette::Cream.WithAlpha(0.8f));

    // A draft's card shows the real card as the hand shows it, only looked at.
    auto ShowsCard = [](const HandBuilder::CardParts& view) {
        return DraftCard::Links{.Formatter = view.Formatter, .CostParts = {view.CostGem}};
    };
    // An offer: a button over the card view; the card's own parts pass the tap up to it.
    DraftCard* offered[3];
    DraftCard::Links offeredLinks[3];
    for (int i = 0; i < 3; ++i) {
        const std::string name = CombatScene::DraftCardNames[i];
        GameObject* g = CreateUIObject(name, panel, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {(static_cast<float>(i) - 1.f) * DraftCardGap, DraftCardY}, DraftCardSize);
        auto* hit = g->AddComponent<Image>();
        hit->color = Color(1, 1, 1, 0);
        hit->raycastTarget = true;
        auto* button = g->AddComponent<Button>();
        button->targetGraphic = hit;
        button->interactable = false; // usable once the offer's delay has passed
        g->AddComponent<ButtonSFX>()->SetType(ButtonSFXType::DraftCard);
        offered[i] = g->AddComponent<DraftCard>();
        offeredLinks[i] = ShowsCard(MenuScene::MakeCardView(g, DraftCardSize.x));
        offeredLinks[i].MakeSelection = button;
    }

    // The enlarged view. The card view hangs its pop-ups on the side that faces the middle, so the
    // card stands right of the middle and its explanations read on the left.
    GameObject* selectedParent = CreateUIObject("Selected Card Panel", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* selectedBackdrop = selectedParent->AddComponent<Image>();
    selectedBackdrop->color = Palette::Ink.WithAlpha(0.8f);
    selectedBackdrop->raycastTarget = true;
    GameObject* selectedObject = CreateUIObject("Selected Card", selectedParent, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                SelectedCardPos, HandBuilder::CardCanvasSize);
    auto* selected = selectedObject->AddComponent<DraftCard>();
    const HandBuilder::CardParts selectedView = MenuScene::MakeCardView(selectedObject, HandBuilder::CardCanvasSize.x);
    selectedView.KeywordGroup->anchoredPosition.x = SelectedPopupGap;
    DraftCard::Links selectedLinks = ShowsCard(selectedView);
    engine::Ref<DraftCard> selectedRef = selected;
    const float buttonsY = SelectedCardPos.y - 0.5f * HandBuilder::CardCanvasSize.y - ButtonsBelowCard;
    Button* confirm = MakeButton(CombatScene::ConfirmCardButtonName, selectedParent, "Take It", {0.5f, 0.5f},
                                 {SelectedCardPos.x + ButtonsApart, buttonsY}, ButtonSize, [selectedRef] {
                                     if (auto* c = selectedRef.Get()) c->AddCard();
                                 });
    confirm->interactable = false; // until the enlarged view has its card
    selectedLinks.MakeSelection = confirm;
    selected->Wire(std::move(selectedLinks));
    // Any offer closes the view: they all share it.
    engine::Ref<DraftCard> firstRef = offered[0];
    MakeButton(DraftBackButtonName, selectedParent, "Back", {0.5f, 0.5f}, {SelectedCardPos.x - ButtonsApart, buttonsY},
               ButtonSize, [firstRef] {
                   if (auto* c = firstRef.Get()) c->DeselectSelected();
               });
    selectedParent->SetActive(false);
    parts.Words.push_back({prompt, {selectedParent}});
    parts.Words.push_back({draftHint, {selectedParent}});

    for (int i = 0; i < 3; ++i) {
        DraftCard* card = offered[i];
        offeredLinks[i].SelectedCard = selected;
        offeredLinks[i].SelectedCardParent = selectedParent;
        card->Wire(std::move(offeredLinks[i]));
        engine::Ref<DraftCard> cardRef = card;
        card->gameObject()->GetComponent<Button>()->AddListener([cardRef] {
            if (auto* c = cardRef.Get()) c->ChooseCard();
        });
    }
    draft->Wire({turns, group, prompt, offered[0], offered[1], offered[2]});
    panel->SetActive(false);
    return parts;
}

// The close-up of a resting finger's card, above the fight's screen widgets and below the draft.
void CombatScene::BuildCloseUp(HandManager* hand)
{
    GameObject* closeUpCanvas = MakeCanvas("Card Close-Up Canvas", CanvasOrder::CloseUp);
    auto* closeUp = closeUpCanvas->AddComponent<Quorvane::Deck::Card::CardCloseUp>();
    GameObject* panel = CreateUIObject(CombatScene::CloseUpName, closeUpCanvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* dim = panel->AddComponent<Image>();
    dim->color = Palette::Ink.WithAlpha(0.6f);
    GameObject* holder =
        CreateUIObject("Card Close-Up Card", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, CloseUpCardPos, CloseUpCardSize);
    const HandBuilder::CardParts view = MenuScene::MakeCardView(holder, CloseUpCardSize.x);
    view.KeywordGroup->anchoredPosition.x = SelectedPopupGap;
    // Only looked at: the finger's press and drag stay with the card it came down on.
    for (Graphic* g : panel->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
    closeUp->Wire({hand, panel, view.Formatter});
    panel->SetActive(false);
    // The app's corner buttons are drawn above every scene: they step aside rather than stand bright
    // over the dimmed fight (nothing can be tapped while a finger rests on a card anyway).
    for (const char* name : {MenuScene::DeckButtonName, MenuScene::GearName})
        if (GameObject* button = engine::FindObjectByName(name, true))
            if (auto* giveWay = button->GetComponent<AspectRatio::GiveWay>()) giveWay->AlsoWhileShown(panel);
}

// Between the fight's parts, once they all exist.
void CombatScene::LinkFight(const PlayerParts& player, const ScreenParts& screen, const CaptionParts& caption,
                            HandManager* hand, TargetingSystem* targeting)
{
    {
        auto* flight = GameObject::Create("Card Flight")->AddComponent<Combat::UI::CardFlight>();
        flight->Wire({HandBuilder::CardTemplate()});
        engine::Ref<Combat::UI::CardFlight> flightRef = flight;
        targeting->Wire({.Hand = hand,
                         .Flight = [flightRef](const Quorvane::Deck::Card::CardFormatter* view, const GameObject* target) {
                             auto* f = flightRef.Get();
                             return f ? f->Fly(view, target) : 0.f;
                         }});
    }
    Player::Links playerLinks = player.Links;
    playerLinks.Hand = hand;
    player.ThePlayer->Wire(std::move(playerLinks));
    caption.Text->gameObject()->AddComponent<Combat::UI::TurnCaption>()->Wire({caption.Text, caption.Backing});
    screen.EndTurnGlow->gameObject()->AddComponent<Combat::UI::EndTurnGlow>()->Wire({screen.EndTurnGlow, player.ThePlayer});
    screen.Canvas->AddComponent<Combat::UI::EndTurnShow>()->Wire({screen.EndTurn->gameObject()});
}

// The combat setup comes last: it starts after everything else, the player in particular. It stands
// where the client's chair goes.
CombatManager* CombatScene::BuildCombatSetup(const Layout& L, Player* player, TurnSystem* turns,
                                             TargetingSystem* targeting, HandManager* hand)
{
    GameObject* setupObject = GameObject::Create("Combat Manager");
    setupObject->transform().localPosition = {L.EnemyX, L.FigureY, 0};
    auto* setup = setupObject->AddComponent<CombatManager>();
    setup->Wire({.Player = player,
                 .EnemyTemplate = Template{"Enemy", [](GameObject& root) { BuildEnemy(root); }},
                 .Turns = turns,
                 .Targeting = targeting,
                 .Hand = hand});
    return setup;
}

// ---- the scene -------------------------------------------------------------------------------------

// The regions in the order their components must start: the player before the combat setup.
void CombatScene::Build()
{
    RegisterHairTemplates();
    const Layout L = LayoutFor(Input::ScreenSize());

    const SalonParts salon = BuildSalon(L);
    BuildTooltip();
    const PlayerParts player = BuildPlayer(L);
    BuildImpactNumbers(L);

    auto* targeting = GameObject::Create("Targeting System")->AddComponent<TargetingSystem>();
    auto* turns = GameObject::Create("Turn System")->AddComponent<TurnSystem>();

    const ScreenParts screen = BuildScreenWidgets(player.ThePlayer);
    const CaptionParts caption = BuildPhaseCaption(L);

    // The hand at the bottom centre, and the summon's minigame layer and demon beside the player.
    GameObject* handObject = HandBuilder::BuildHand(nullptr, targeting, screen.EndTurn);
    auto* hand = handObject->GetComponent<HandManager>();
    RegisterCombatSection();
    SummonParts summon;
    {
        SummonLinks links;
        links.Player = player.ThePlayer;
        links.PlayerAnimation = player.Animation;
        links.Hand = hand;
        links.Camera = salon.Camera;
        links.Background = salon.Background->gameObject();
        links.HandObject = handObject;
        links.PlayerBody = player.Figure->gameObject();
        links.DemonPosition = {L.DemonX, L.DemonY, 0.f};
        links.DemonSize = L.DemonSize;
        summon = SummonBuilder::Build(links);
    }

    BuildPileCounts(screen.Canvas, hand);
    RectTransform* guideBubble = BuildGuide(screen.Canvas, hand, turns, player.ThePlayer, screen.EndTurn, caption.Text);

    EndParts end = BuildEndPanels(L, turns);
    // The wall's sign goes too: it stands where the panels' titles and texts are.
    LinkEndPanels(end, player, {screen.Canvas, caption.Canvas, player.Hud, handObject, salon.WallSign}, summon);
    DraftParts draft = BuildDraft(turns);
    BuildCloseUp(hand);

    // The rune's captions stand where the day's title is; the title steps aside while the rune plays,
    // and while the guide's bubble, pointing at the client's intent, stands over it.
    AspectRatio::GiveWay::Links titleGivesWay{.WhileOver = {guideBubble}};
    if (summon.Minigame) titleGivesWay.WhileEnabled.emplace_back(summon.Minigame->Background());
    screen.DayTitle->gameObject()->AddComponent<AspectRatio::GiveWay>()->Wire(std::move(titleGivesWay));
    // The victory's words give way to the draft, the draft's words to its enlarged card.
    std::vector<GivingWay> givingWay = std::move(end.Titles);
    for (GivingWay& g : givingWay) g.Panels.emplace_back(draft.Panel);
    for (GivingWay& g : draft.Words) givingWay.push_back(std::move(g));
    for (const GivingWay& g : givingWay)
        g.Text->gameObject()->AddComponent<AspectRatio::GiveWay>()->Wire({.WhileShown = g.Panels});

    LinkFight(player, screen, caption, hand, targeting);
    CombatManager* setup = BuildCombatSetup(L, player.ThePlayer, turns, targeting, hand);
    turns->Wire({.Hand = hand, .Setup = setup});
}

} // namespace Quorvane::Scenes
