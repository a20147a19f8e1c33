#include "combat_ui/FirstFightGuide.h"

#include <algorithm>

#include "combat/TurnSystem.h"
#include "combat_ui/HealthUI.h"
#include "combat/characters/Player.h"
#include "combat_ui/EnemyIndicatorTooltip.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "hand/HandManager.h"
#include "progression/SaveManager.h"
#include "summon/RuneMinigame.h"
#include "summon/RuneVertex.h"

namespace Quorvane::Combat::UI {

namespace {
// Where a hint stands against what it points at, in canvas units.
constexpr float BubbleGap = 30.f;
const engine::Color GhostColour{1.f, 0.953f, 0.886f, 0.35f}; // cream, faint
} // namespace

void FirstFightGuide::Awake()
{
    TakeInstance();
    _seen = Progression::SaveManager::LoadFromSave<Progression::HintsShown>();
    _links.Bubble->gameObject()->SetActive(false);
    _links.PlayLine->SetActive(false);
}

void FirstFightGuide::Show(Hint hint)
{
    // Stored the moment it shows: a hint seen once is never shown again, even if the game is
    // closed before it is dismissed.
    switch (hint) {
    case Hint::PlayCard: _seen.PlayCard = true; break;
    case Hint::Intent: _seen.Intent = true; break;
    case Hint::EndTurn: _seen.EndTurn = true; break;
    case Hint::None: return;
    }
    Progression::SaveManager::Save(_seen);
    _showing = hint;
    _cardsWhenShown = _links.Hand->Cards().size();
    _links.BubbleText->text = hint == Hint::PlayCard ? PlayCardHint : hint == Hint::Intent ? IntentHint : EndTurnHint;
    _links.Bubble->gameObject()->SetActive(true);
    _links.PlayLine->SetActive(hint == Hint::PlayCard);
    Place();
}

void FirstFightGuide::Dismiss()
{
    _showing = Hint::None;
    _nextHintAt = engine::Time::GameTimeD() + HintGapSeconds;
    _links.Bubble->gameObject()->SetActive(false);
    _links.PlayLine->SetActive(false);
}

void FirstFightGuide::Place()
{
    engine::RectTransform* bubble = _links.Bubble.Get();
    engine::Canvas* canvas = bubble->canvas();
    if (!canvas) return;
    const float unitsPerPixel = 1.f / std::max(canvas->ScaleFactor(), 1e-4f);
    const engine::Vec2 screen = engine::Input::ScreenSize() * unitsPerPixel;
    const engine::Vec2 size = bubble->sizeDelta;
    engine::Vec2 centre{screen.x * 0.5f, screen.y * 0.5f};
    auto targetBox = [&](engine::RectTransform* target, engine::Vec2& min, engine::Vec2& max) {
        if (!target) return false;
        engine::Vec2 corners[4];
        target->GetScreenCorners(corners);
        min = max = corners[0];
        for (const auto& c : corners) {
            min = {std::min(min.x, c.x), std::min(min.y, c.y)};
            max = {std::max(max.x, c.x), std::max(max.y, c.y)};
        }
        min = min * unitsPerPixel;
        max = max * unitsPerPixel;
        return true;
    };
    engine::Vec2 min, max;
    switch (_showing) {
    case Hint::PlayCard: // just above the play line, in the middle
        centre = {screen.x * 0.5f, screen.y * 0.35f + size.y * 0.5f + BubbleGap};
        break;
    case Hint::Intent: // left of the intent and the client's name beside it, at the intent's height
        if (targetBox(IntentRect(), min, max)) {
            engine::Vec2 nameMin, nameMax;
            for (const auto* bar : engine::FindObjectsOfType<CharacterSystem::HealthUI>())
                if (targetBox(bar->NameRect(), nameMin, nameMax)) min.x = std::min(min.x, nameMin.x);
            centre = {min.x - BubbleGap - size.x * 0.5f, (min.y + max.y) * 0.5f};
        }
        break;
    case Hint::EndTurn: // above End Turn
        if (targetBox(_links.EndTurn.Get(), min, max))
            centre = {(min.x + max.x) * 0.5f, max.y + BubbleGap + size.y * 0.5f};
        break;
    case Hint::None: return;
    }
    // Always wholly on the screen.
    centre.x = std::clamp(centre.x, size.x * 0.5f, std::max(size.x * 0.5f, screen.x - size.x * 0.5f));
    centre.y = std::clamp(centre.y, size.y * 0.5f, std::max(size.y * 0.5f, screen.y - size.y * 0.5f));
    bubble->anchorMin = bubble->anchorMax = {0.f, 0.f};
    bubble->pivot = {0.5f, 0.5f};
    bubble->anchoredPosition = centre;
}

engine::RectTransform* FirstFightGuide::IntentRect() const
{
    if (auto* intent = _links.Intent.Get()) return intent;
    // The client is made when the fight starts, after the guide: its intent is found by its kind.
    auto* tooltip = engine::FindObjectOfType<EnemyIndicatorTooltip>();
    return tooltip ? tooltip->transform().rect() : nullptr;
}

void FirstFightGuide::LateUpdate()
{
    FollowRune();
    auto* hand = _links.Hand.Get();
    auto* turns = _links.Turns.Get();
    auto* player = _links.ThePlayer.Get();
    // The turn's caption stands in the middle of the screen, where a hint speaks from on a small one:
    // a hint waits for the caption to go, and one already showing steps out of its way meanwhile.
    const engine::Label* caption = _links.Caption.Get();
    const bool captionShowing = caption && caption->color.a > 0.f && !caption->text.empty();
    if (_showing != Hint::None) {
        // Doing what the hint says answers it as well as a tap does.
        const bool played = hand->Cards().size() < _cardsWhenShown;
        const bool turnOver = turns->Phase() != TurnSystem::TurnPhase::Play;
        const engine::RectTransform* intent = _showing == Hint::Intent ? IntentRect() : nullptr;
        const auto* intentWords = intent ? intent->gameObject()->GetComponent<EnemyIndicatorTooltip>() : nullptr;
        const bool read = intentWords && intentWords->IsShowing();
        if ((_showing == Hint::PlayCard && played) || (_showing == Hint::Intent && read) ||
            (_showing == Hint::EndTurn && turnOver)) {
            Dismiss();
        } else {
            _links.Bubble->gameObject()->SetActive(!captionShowing);
            Place();
        }
        return;
    }
    if (turns->Phase() != TurnSystem::TurnPhase::Play || !player->IsAwaitingEndOfTurn() || hand->IsAnimationActive() ||
        captionShowing || engine::Time::GameTimeD() < _nextHintAt)
        return;
    if (!_seen.PlayCard) Show(Hint::PlayCard);
    else if (!_seen.Intent) Show(Hint::Intent);
    else if (!_seen.EndTurn) Show(Hint::EndTurn);
}

void FirstFightGuide::OnRuneBegins(RuneMinigame& rune)
{
    if (_seen.Rune) return;
    _seen.Rune = true;
    Progression::SaveManager::Save(_seen);
    _rune = &rune;
    engine::GameObject& root = *rune.gameObject();

    // The outline first among the rune's children, so the targets draw over it.
    engine::GameObject* ghost = engine::GameObject::Create("Guide Rune Outline", &root);
    ghost->AddComponent<engine::RectTransform>();
    ghost->transform().SetAsFirstSibling();
    auto* line = ghost->AddComponent<engine::LineRenderer>();
    line->startColor = line->endColor = GhostColour;
    line->numCapVertices = 4;
    _ghost = line;

    // Two lines along the bottom of the minigame's screen, clear of the pile counts: the captions
    // above the rune announce and grade the play, and the rune fills the middle on every shape.
    engine::RectTransform* runeRect = rune.transform().rect();
    engine::Canvas* canvas = runeRect ? runeRect->canvas() : nullptr;
    engine::GameObject* layer = canvas ? canvas->gameObject() : &root;
    engine::GameObject* hint = engine::CreateUIObject(RuneHintName, layer, {0.5f, 0.f}, {0.5f, 0.f}, {0, 70}, {860, 110});
    auto* label = hint->AddComponent<engine::Label>();
    label->text = RuneHint;
    label->fontSize = 36;
    label->bold = true;
    label->color = engine::Color{1.f, 0.953f, 0.886f, 1.f};
    _runeHint = hint;
    FollowRune();
}

void FirstFightGuide::FollowRune()
{
    RuneMinigame* rune = _rune.Get();
    if (!rune) {
        // The hint lives on the minigame's layer, which outlasts the rune.
        if (auto* hint = _runeHint.Get()) engine::Destroy(hint);
        return;
    }
    // The first press (the finger going down to trace) answers the hint; the outline stays.
    if (engine::Input::PointerPressedThisFrame())
        if (auto* hint = _runeHint.Get()) engine::Destroy(hint);
    // The rune is laid out by its canvas, so the outline follows the targets' places every frame.
    engine::LineRenderer* line = _ghost.Get();
    if (!line) return;
    std::vector<engine::Vec3> points;
    for (const auto& v : rune->Vertices())
        if (const auto* vertex = v.Get()) points.push_back(vertex->transform().position());
    // A stroke about as wide as a traced trail: 3 % of the rune's own width.
    float width = 0.f;
    if (auto* rect = rune->transform().rect()) {
        engine::Vec2 c[4];
        rect->GetWorldCorners(c);
        width = std::abs(c[2].x - c[0].x) * 0.03f;
    }
    line->SetPositions(points);
    if (width > 0.f) line->widthMultiplier = width;
}

} // namespace Quorvane::Combat::UI
