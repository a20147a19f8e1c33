/*
 * Turns pointer events into the handling of a hand card: entering raises it, a left press picks it
 * up, dragging moves it, and release either plays it above the play line or puts it back.
 * _isHovered and _isSelected carry the state between events, and a press counts only on a hovered
 * card. Motion runs as tweens targeted at the card's game object, so StopTweens can end it all at
 * once. Awake has to run before Start, which derives the other scales from OriginalScale.
 */
#include "hand/CardDraggable.h"

#include "analytics/AnalyticsEvents.h"
#include "combat/characters/TargetingSystem.h"
#include "core/SettingsManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"
#include "hand/CardFormatter.h"
#include "hand/HandManager.h"

namespace Quorvane {

using engine::PointerButton;
using engine::PointerEventData;
using engine::Vec2;
using engine::Vec3;

// The play line is fixed in pixels here, so the screen size must be set before a card is created.
CardDraggable::CardDraggable() : _upperScreenRegion(PlayLineShare * engine::Input::ScreenSize().y) {}

float CardDraggable::RestingScaleFor(Vec2 screenPixels, float baseWidth, float baseHeight)
{
    // Compares areas, not widths: half the base area gives 0.5 and is raised to 0.8, while twice
    // the area gives 2 and is cut to 1.2.
    const float r = (screenPixels.x * screenPixels.y) / (baseHeight * baseWidth);
    return engine::Clamp(r, 0.8f, 1.2f);
}

Vec2 CardDraggable::LayoutSize(Vec2 screenPixels)
{
    // The 0.01 keeps an exact 16:9 screen on the wide side despite rounding. 1024x768 (1.33) is
    // scaled by 2 to 2048x1536, 1280x720 by 1.5 to 1920x1080, and 2560x1440 stays as it is.
    constexpr float ReferenceHeight = 1536.f, WidestCounted = 16.f / 9.f - 0.01f, LowestWide = 1080.f;
    if (screenPixels.x <= 0.f || screenPixels.y <= 0.f) return screenPixels;
    if (screenPixels.x / screenPixels.y <= WidestCounted) return screenPixels * (ReferenceHeight / screenPixels.y);
    if (screenPixels.y < LowestWide) return screenPixels * (LowestWide / screenPixels.y);
    return screenPixels;
}

// A scale of 1 doubles as the mark for not yet set, so a result of exactly 1 is worked out again
// by the next card.
void CardDraggable::Awake()
{
    // The first card of the process fixes the resting scale for every later one.
    if (OriginalScale == 1.f)
        OriginalScale = RestingScaleFor(LayoutSize(engine::Input::ScreenSize()), _baseScreenWidth, _baseScreenHeight);
}

void CardDraggable::Start()
{
    _cardFormatter = GetComponent<Deck::Card::CardFormatter>();
    _hoveredScale = OriginalScale * _hovScaleMult;
    _selectedScale = OriginalScale * _selScaleMult;
    _toPlayScale = OriginalScale * _toPlayScaleMult;
    // On small screens the held card keeps its distance from the finger as a hovered card would.
    const float factor = OriginalScale < 1.f ? _hoveredScale : OriginalScale;
    // Scaled in place, so running this twice would apply the factor twice.
    _rightHandHeldOffset = _rightHandHeldOffset * factor;
    if (!_targetingSystem) _targetingSystem = engine::FindObjectOfType<Combat::CharacterSystem::TargetingSystem>();
}

void CardDraggable::OnDisable()
{
    if (!_isSelected && !_isHovered) return;
    const bool wasHeld = _isSelected;
    _isSelected = false;
    DrawAboveWidgets(false);
    _isHovered = false;
    // Must precede the direct writes below, or a running tween would overwrite them on its next
    // update.
    StopTweens();
    engine::Transform& t = gameObject()->transform();
    t.localPosition = {_originalPos.x, _originalPos.y, 0.f};
    t.localRotation = _originalRot;
    t.localScale = {OriginalScale, OriginalScale, OriginalScale};
    auto* hand = _handManager.Get();
    if (hand) hand->SendToHand(_cardFormatter.Get());
    if (auto* view = _cardFormatter.Get()) view->DisplayEffects(false);
    // Checks the hand's own selection, so another card picked up since is not dropped by mistake.
    if (wasHeld && hand && hand->SelectedCard() == _cardFormatter.Get()) hand->DeselectCard();
}

void CardDraggable::Initialize(Deck::Card::HandManager* handManager) { _handManager = handManager; }

// Records the place for Hover and OnDisable to read later; nothing moves here.
void CardDraggable::SetHomePos(Vec3 pos, float rotation)
{
    _originalPos = {pos.x, pos.y};
    _originalRot = rotation;
}

// Mirrors the sideways part for the left hand: (30, 80) becomes (-30, 80). With no settings
// manager the right hand is assumed.
Vec2 CardDraggable::HandedHeldOffset() const
{
    const auto* settings = Core::SettingsManager::Instance.Get();
    const bool rightHanded = settings ? settings->RightHandMode() : true;
    if (rightHanded) return _rightHandHeldOffset;
    return {-_rightHandHeldOffset.x, _rightHandHeldOffset.y};
}

// ---- pointer ---------------------------------------------------------------------------------------

void CardDraggable::OnPointerEnter(PointerEventData&)
{
    auto* hand = _handManager.Get();
    // While another card is held, passing over this one must not raise it.
    if (hand && hand->IsCardSelected && !_isSelected) return;
    if (_isHovered) return;
    Hover();
}

void CardDraggable::Hover()
{
    if (_isSelected || _isHovered) return;
    _isHovered = true;
    StopTweens();
    TweenPosition(_originalPos, 0.3f);
    TweenScale(_hoveredScale, 0.3f);
    if (auto* hand = _handManager.Get()) hand->BringToFront(_cardFormatter.Get());
    if (auto* view = _cardFormatter.Get()) view->DisplayEffects(true);
}

void CardDraggable::OnPointerExit(PointerEventData&)
{
    // A held card trails the finger at an offset, so the pointer leaving it does not end the hold.
    if (!_isSelected) Dehover();
}

void CardDraggable::Dehover()
{
    if (!_isHovered) return;
    _isHovered = false;
    TweenScale(OriginalScale, 0.3f);
    if (auto* hand = _handManager.Get()) hand->SendToHand(_cardFormatter.Get());
    if (auto* view = _cardFormatter.Get()) view->DisplayEffects(false);
}

void CardDraggable::OnPointerDown(PointerEventData& eventData)
{
    if (!_isHovered || eventData.button != PointerButton::Left) return;
    auto* hand = _handManager.Get();
    if (!_isSelected) {
        if (hand) hand->SetSelectedCard(_cardFormatter.Get());
        _isSelected = true;
        DrawAboveWidgets(true);
    }
    StopTweens();
    TweenScale(_selectedScale, 0.5f);
    TweenPosition(PointerPoint(eventData.position) + HandedHeldOffset(), 0.25f);
    TweenRotation(0.f, 0.3f);
    gameObject()->transform().SetAsLastSibling();
}

void CardDraggable::OnDrag(PointerEventData& eventData)
{
    if (!_isSelected) return;
    Vec2 target = PointerPoint(eventData.position);
    auto* view = _cardFormatter.Get();
    if (IsInUpperScreen(eventData.position.y)) {
        // _topHalf remembers the side of the line, so the scale and the pop-ups change once per
        // crossing and not on each drag event.
        if (!_topHalf) {
            _topHalf = true;
            TweenScale(_toPlayScale, 0.5f);
            if (view) view->DisplayEffects(false);
        }
    } else {
        if (_topHalf) {
            _topHalf = false;
            TweenScale(_selectedScale, 0.5f);
            if (view) view->DisplayEffects(true);
        }
        // Offset only below the line; above it the card goes to the pointer itself.
        target = target + HandedHeldOffset();
    }
    TweenPosition(target, 0.25f);
}

void CardDraggable::OnPointerUp(PointerEventData& eventData)
{
    if (!_isSelected || eventData.button != PointerButton::Left) return;
    auto* hand = _handManager.Get();
    if (hand) hand->DeselectCard();
    auto* view = _cardFormatter.Get();
    // A decided fight takes no more cards: the card goes back as if released below the line.
    if (IsInUpperScreen(eventData.position.y) && (!hand || hand->CanPlayCards())) {
        if (view && view->Info()) {
            const int cost = view->Info()->Cost;
            // With cost 3, mana 2 is refused and reported, while mana 3 is played.
            if (view->Mana < cost) {
                if (auto* targeting = Targeting()) targeting->PlayCardWithInsufficientMana(view);
                AnalyticsEvents::AttemptedToPlayCardWithoutMana(gameObject()->name, cost, view->Mana);
            } else if (hand) {
                hand->PlayCard(view);
            }
        }
    } else {
        StopTweens();
        Dehover();
    }
    _isSelected = false;
    DrawAboveWidgets(false);
    // Runs after each outcome, played, refused or put back, so the hand is laid out again.
    if (hand) hand->FanOutCards();
}

// ---- motion ----------------------------------------------------------------------------------------

Vec2 CardDraggable::PointerPoint(Vec2 screen) const
{
    // Goes from screen to world to the parent's local space, because the tweens write
    // localPosition.
    const engine::Camera* camera = engine::Camera::main();
    const Vec2 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
    const engine::GameObject* parent = gameObject()->transform().parent();
    return parent ? parent->transform().InverseTransformPoint(world) : world;
}

void CardDraggable::TweenPosition(Vec2 target, float duration)
{
    engine::Transform* t = &gameObject()->transform();
    engine::Tween::To(
        gameObject(), [t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; },
        Vec3{target.x, target.y, 0.f}, duration);
}

void CardDraggable::TweenScale(float scale, float duration)
{
    engine::Transform* t = &gameObject()->transform();
    engine::Tween::To(
        gameObject(), [t] { return t->localScale; }, [t](Vec3 v) { t->localScale = v; }, Vec3{scale, scale, scale},
        duration);
}

void CardDraggable::TweenRotation(float degrees, float duration)
{
    engine::Transform* t = &gameObject()->transform();
    engine::Tween::To(
        gameObject(), [t] { return t->localRotation; }, [t](float v) { t->localRotation = v; }, degrees, duration);
}

// Ends position, scale and rotation together, so a caller must restart each motion it still needs.
void CardDraggable::StopTweens() { engine::TweenManager::KillAll(gameObject()); }

void CardDraggable::DrawAboveWidgets(bool above)
{
    if (auto* canvas = gameObject()->GetComponentInChildren<engine::Canvas>(true)) canvas->drawAboveOverlays = above;
}

Combat::CharacterSystem::TargetingSystem* CardDraggable::Targeting()
{
    // Looks again when Start found none, and may still come back empty, which OnPointerUp checks
    // for.
    if (!_targetingSystem) _targetingSystem = engine::FindObjectOfType<Combat::CharacterSystem::TargetingSystem>();
    return _targetingSystem.Get();
}

} // namespace Quorvane
