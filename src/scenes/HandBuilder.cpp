#include "scenes/HandBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/characters/Enemy.h"
#include "combat/characters/Player.h"
#include "combat/characters/TargetingSystem.h"
#include "combat_ui/HoverTooltip.h"
#include "core/DumpState.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UI.h"
#include "hand/CardDisplayUtil.h"
#include "hand/CardDraggable.h"
#include "hand/CardFormatter.h"
#include "hand/HandManager.h"
#include "layout/AnchorRect.h"
#include "scenes/Ui.h"

namespace Quorvane::Scenes {

using namespace engine;
using Combat::CharacterSystem::Enemy;
using Combat::CharacterSystem::Player;
using Combat::CharacterSystem::TargetingSystem;
using Combat::UI::HoverTooltip;
using Deck::CardDisplayUtil;
using Deck::Card::CardFormatter;
using Deck::Card::EffectType;
using Deck::Card::HandManager;

namespace {

// Cards are drawn above the fight's world pictures.
constexpr const char* CardSortingLayer = "UI";

// Card layout in canvas units, centre origin, y up (the frame pictures are 500 × 700).
// The name keeps inside its banner's straight part, the banner as wide as the frame allows and tall
// enough for two lines: at rest a card is too narrow for a long name on one line at a legible size.
constexpr Vec2 NamePos{0, 248}, NameSize{440, 152};
// At least 30 pixels at rest on a 1080-pixel phone (the hand is kept below the play line, so the card
// is smaller than the screen would allow). A short name stands larger on one line; a longer one wraps
// onto two lines before it shrinks.
constexpr float NameFont = 76, NameMinFont = 56, NameLineSpacing = 0.85f;
constexpr Vec2 AmountPos{-158, 0}, AmountSize{120, 120};
constexpr float AmountFont = 78;
constexpr Vec2 AmountMarkPos{-4, -4}, AmountMarkSize{64, 64};
constexpr float AmountMarkFont = 40;
constexpr Vec2 PicturePos{0, 50}, PictureSize{404, 206};
constexpr Vec2 DescriptionPos{0, -212}, DescriptionSize{396, 190};
constexpr float DescriptionFont = 41;
constexpr Vec2 GemPos{-236, 336}, GemSize{104, 104};
constexpr float CostFont = 68;
constexpr float PopupGap = 16, PopupSpacing = 12;
constexpr Vec2 PopupSize{380, 160};
constexpr float PopupFont = 34, PopupMargin = 16;

GameObject* Stretched(const std::string& name, GameObject* parent)
{
    return CreateUIObject(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Image* AddImage(GameObject* g, const std::string& sprite)
{
    auto* img = g->AddComponent<Image>();
    img->sprite = sprite.empty() ? nullptr : Sprites::Load(sprite);
    img->raycastTarget = false;
    return img;
}

Label* AddLabel(GameObject* g, float font, Color color, bool bold, TextAnchor align)
{
    auto* l = g->AddComponent<Label>();
    l->fontSize = font;
    l->color = color;
    l->bold = bold;
    l->alignment = align;
    l->wrap = true;
    return l;
}

// ---- the combat dump ---------------------------------------------------------------------------------

nlohmann::json Combatant(const Combat::CharacterSystem::Character& c)
{
    nlohmann::json statuses = nlohmann::json::object();
    for (EffectType t : c.StatusTypes())
        if (const auto* s = c.GetStatus(t)) statuses[Deck::Card::EffectTypeName(t)] = s->Amount();
    return {{"health", c.CurrentHealth()},
            {"maximum", c.MaximumHealth()},
            {"guard", c.CurrentDefense()},
            {"statuses", statuses},
            {"summon", Deck::Card::EffectTypeName(c.SummonType())},
            {"benefit", c.SummonBenefit()},
            {"drawback", c.SummonDrawback()}};
}

nlohmann::json CombatSection()
{
    auto* hand = FindObjectOfType<HandManager>(true);
    auto* player = FindObjectOfType<Player>(true);
    auto* enemy = FindObjectOfType<Enemy>(true);
    if (!hand && !player && !enemy) return nullptr;
    nlohmann::json out = nlohmann::json::object();
    if (player) {
        out["player"] = Combatant(*player);
        out["player"]["mana"] = player->CurrentMana;
        out["player"]["maximumMana"] = player->MaximumMana();
    }
    if (enemy) {
        out["enemy"] = Combatant(*enemy);
        out["enemy"]["level"] = enemy->Level;
        if (const auto& definition = enemy->Scriptable()) out["enemy"]["identity"] = definition->GetHashCode();
    }
    if (hand) {
        nlohmann::json names = nlohmann::json::array();
        for (const auto& card : hand->Cards()) names.push_back(card ? card->Name : std::string());
        out["hand"] = names;
        const auto* deck = hand->PlayerDeck();
        out["drawPile"] = deck ? deck->DrawPile().size() : 0;
        out["discardPile"] = deck ? deck->DiscardPile().size() : 0;
    }
    return out;
}

} // namespace

// ---- templates -------------------------------------------------------------------------------------

Template HandBuilder::KeywordPopupTemplate()
{
    return Template{"Keyword Popup", [](GameObject& popup) {
                        auto* rect = popup.AddComponent<RectTransform>();
                        rect->sizeDelta = PopupSize;
                        AddImage(&popup, "svg/ui/panel.svg");
                        GameObject* text = Stretched("Keyword Text", &popup);
                        text->transform().rect()->sizeDelta = {-2 * PopupMargin, -2 * PopupMargin};
                        Label* label = AddLabel(text, PopupFont, Palette::Ink, false, TextAnchor::MiddleLeft);
                        label->bestFit = true;
                        label->minFontSize = PopupFont - 5;
                        auto* tooltip = popup.AddComponent<HoverTooltip>();
                        tooltip->Wire({label});
                    }};
}

Template HandBuilder::CardTemplate()
{
    return Template{"Card", [](GameObject& card) { BuildCard(card); }};
}

HandBuilder::CardParts HandBuilder::BuildCard(GameObject& card)
{
    auto* view = card.AddComponent<CardFormatter>();
    CardFormatter::Links links;
    auto* draggable = card.AddComponent<CardDraggable>();
    links.Draggable = draggable;

    GameObject* canvasObject = GameObject::Create("Card Canvas", &card);
    auto* canvasRect = canvasObject->AddComponent<RectTransform>();
    canvasRect->sizeDelta = CardCanvasSize;
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::World;
    canvas->sortingLayerName = CardSortingLayer;
    canvas->drawnAsOnePicture = true; // one quad per card in the fan, not one per part
    canvasObject->transform().localScale = {CanvasUnitInCard, CanvasUnitInCard, 1};

    // The whole card answers the pointer, whatever links of it are switched off.
    Image* hit = AddImage(Stretched("Hit Area", canvasObject), "");
    hit->color = Color(1, 1, 1, 0);
    hit->raycastTarget = true;
    // Reward cards have no frame of their own kind; this one shows through where the frame is off.
    AddImage(Stretched("Reward Frame", canvasObject), "svg/ui/card_reward.svg");
    links.Background = AddImage(Stretched("Background", canvasObject), "");

    GameObject* picture = CreateUIObject("Picture", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, PicturePos, PictureSize);
    links.Picture = AddImage(picture, "");
    links.Picture->preserveAspect = true;

    GameObject* name = CreateUIObject("Name", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, NamePos, NameSize);
    links.Name = AddLabel(name, NameFont, Palette::Ink, false, TextAnchor::MiddleCenter);
    links.Name->lineSpacing = NameLineSpacing;
    links.Name->bestFit = true;
    links.Name->minFontSize = NameMinFont;

    // The main amount on the picture's lower left corner: the fan covers each card's right side.
    GameObject* badge = CreateUIObject("Amount Badge", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       PicturePos + Vec2{AmountPos.x, -0.5f * PictureSize.y + 0.5f * AmountSize.y},
                                       AmountSize);
    AddImage(badge, "svg/ui/amount_badge.svg");
    GameObject* amount = Stretched("Amount", badge);
    amount->transform().rect()->anchoredPosition = {0, 4};
    links.Amount = AddLabel(amount, AmountFont, Palette::Ink, true, TextAnchor::MiddleCenter);
    links.Amount->wrap = false;
    links.AmountBadge = badge;
    // The mark sits on the badge's upper right rim, where the fanned card beside it leaves it free.
    // On a small badge of its own, so the shape stands out against any picture.
    GameObject* mark = CreateUIObject("Amount Mark", badge, {1, 1}, {1, 1}, AmountMarkPos, AmountMarkSize);
    AddImage(mark, "svg/ui/amount_badge.svg");
    GameObject* markText = Stretched("Amount Mark Text", mark);
    markText->transform().rect()->anchoredPosition = {0, 3};
    links.AmountMark = AddLabel(markText, AmountMarkFont, Palette::Ink, true, TextAnchor::MiddleCenter);
    links.AmountMark->wrap = false;
    badge->SetActive(false);

    GameObject* description =
        CreateUIObject("Description", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, DescriptionPos, DescriptionSize);
    links.Description = AddLabel(description, DescriptionFont, Palette::Ink, false, TextAnchor::MiddleCenter);

    GameObject* gem = CreateUIObject("Cost Gem", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, GemPos, GemSize);
    AddImage(gem, "svg/ui/cost_gem.svg");
    GameObject* cost = Stretched("Cost", gem);
    links.Cost = AddLabel(cost, CostFont, Color::White(), true, TextAnchor::MiddleCenter);
    links.Cost->wrap = false;

    // Pop-ups hang beside the card's right edge, top down, last effect first.
    GameObject* group = CreateUIObject("Keyword Group", canvasObject, {1, 1}, {1, 1}, {PopupGap, 0},
                                       {PopupSize.x, CardCanvasSize.y}, {0, 1});
    auto* layout = group->AddComponent<VerticalLayoutGroup>();
    layout->spacing = PopupSpacing;
    layout->childAlignment = TextAnchor::UpperLeft;
    links.KeywordGroup = group->transform().rect();
    links.KeywordPopup = KeywordPopupTemplate();
    view->Wire(std::move(links));
    return {&card, canvasObject, gem, group->transform().rect(), view, draggable};
}

void HandBuilder::RegisterTemplates()
{
    if (!Resources::Load("Card")) Resources::Register(CardTemplate());
    if (!Resources::Load("Keyword Popup")) Resources::Register(KeywordPopupTemplate());
}

GameObject* HandBuilder::BuildCardDisplay(GameObject* parent)
{
    if (auto* existing = CardDisplayUtil::Instance.Get()) return existing->gameObject();
    GameObject* g = GameObject::Create("Card Display", parent);
    g->AddComponent<CardDisplayUtil>()->UseDefaultPictures();
    return g;
}

// ---- the hand --------------------------------------------------------------------------------------

namespace {
// Half the height of a resting card, in hand units, at the resting scale of this screen.
float RestingHalfHeight(Vec2 screenPixels)
{
    return 0.5f * HandBuilder::CardCanvasSize.y * HandBuilder::CanvasUnitInCard * CardDraggable::RestingScaleFor(CardDraggable::LayoutSize(screenPixels));
}

// How far a box of the card, at `centre` with `halfSize` in canvas units, reaches from the card's
// middle when the card leans by `degrees`: below (for a foot) or above (for a top), in canvas units.
float Reach(Vec2 centre, Vec2 halfSize, float degrees, bool below)
{
    const float lean = degrees * engine::PI / 180.f;
    const float c = std::cos(lean), s = std::abs(std::sin(lean));
    const float y = below ? -centre.y : centre.y;
    return y * c + halfSize.y * c + (std::abs(centre.x) + halfSize.x) * s;
}

// The outermost card of a full hand leans the most.
float OuterLean() { return HandManager::FanAngle(0, HandManager::MaxHandSize); }
} // namespace

HandBuilder::Room HandBuilder::HandRoom(Vec2 screenPixels)
{
    const float toHand = RestingHalfHeight(screenPixels) / (0.5f * CardCanvasSize.y);
    // A leaning card's upper corner rises above an upright card's top, and a hovered card grows.
    const Vec2 half = CardCanvasSize * 0.5f;
    Room room;
    room.Top = CardDraggable::HoverScaleFactor * std::max(half.y, Reach({0, 0}, half, OuterLean(), false)) * toHand;
    room.Foot = RestingTextFoot() * toHand;
    return room;
}

float HandBuilder::RestingTextFoot()
{
    return std::max(Reach(DescriptionPos, DescriptionSize * 0.5f, 0.f, true),
                    Reach(DescriptionPos, DescriptionSize * 0.5f, OuterLean(), true));
}

GameObject* HandBuilder::BuildHand(GameObject* parent, TargetingSystem* targeting, Button* endTurn)
{
    RegisterTemplates();
    RegisterCombatDump();
    BuildCardDisplay(parent);
    GameObject* handObject = GameObject::Create("Hand", parent);
    // Asleep until its anchor is wired, so that the anchor measures the room and not an empty hand.
    handObject->SetActive(false);
    auto* hand = handObject->AddComponent<HandManager>();
    hand->Wire({CardTemplate(), targeting, endTurn});

    // The room the hand takes, in hand units: from the lowest text of a resting card to the top of a
    // hovered one. Anchored to the bottom of the screen at its share of the height, it stays between
    // the bottom clearance and the play line's on every screen, and is placed again when the screen
    // changes size.
    // The hand's own rectangle is that room (a child would take a place among the cards' drawing
    // order); it has no canvas, so nothing lays it out or draws it.
    const Room room = HandRoom(Input::ScreenSize());
    auto* roomRect = handObject->AddComponent<RectTransform>();
    roomRect->pivot = {0.5f, room.Foot / (room.Foot + room.Top)};
    roomRect->sizeDelta = {CardWidthInHand, room.Foot + room.Top};
    handObject->AddComponent<AspectRatio::AnchorRect>()->Wire(
        {.Rects = {roomRect},
         .Place = {.Anchor = AnchorType::BottomCenter,
                   .Pivot = AnchorType::BottomCenter,
                   .HeightShare = CardDraggable::PlayLineShare - PlayLineClearance - BottomClearance,
                   .Position = {0, BottomClearance},
                   .PositionInScreenShares = true}});
    handObject->SetActive(true);
    return handObject;
}

void HandBuilder::RegisterCombatDump() { Core::DumpState::AddSection("combat", CombatSection); }

} // namespace Quorvane::Scenes
