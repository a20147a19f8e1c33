/*
 * Writes one card definition into a view's labels and images, and gives the card's texts and sort
 * order. Initialize stores the card, has Construct fill the view, then builds the pop-ups, which
 * stay inactive until DisplayEffects shows them. Construct and FormatBySummon both end in
 * ShowDescription, so the amount badge and the description are always rewritten together from the
 * stored summon and game score. Widget links are tested before use, so a view may leave some of
 * them out.
 */
#include "hand/CardFormatter.h"

#include <cmath>
#include <stdexcept>

#include "combat_ui/HoverTooltip.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "hand/CardDisplayUtil.h"

namespace Quorvane::Deck::Card {

namespace {
constexpr engine::Color Untinted{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color Unaffordable{1.f, 0.f, 0.f, 1.f};
// Alpha stays at 1, so the card darkens without turning see-through.
constexpr engine::Color HalfDark{0.5f, 0.5f, 0.5f, 1.f};
// The colours of a strengthened and a weakened amount in the card texts.
const engine::Color StrengthenedColour = engine::Color::Hex(0x6B02F5FF);
const engine::Color WeakenedColour = engine::Color::Hex(0xD4024BFF);
} // namespace

void CardFormatter::Initialize(const CardPtr& card)
{
    _info = card;
    Construct();
    if (!_info || !_links.KeywordPopup) return;
    // The group lists the pop-ups last effect first.
    const auto& effects = _info->EffectList;
    // Effects A, B, C produce pop-ups in the order C, B, A, both under the group and in
    // _hoverList.
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        engine::GameObject* parent = _links.KeywordGroup ? _links.KeywordGroup->gameObject() : gameObject();
        engine::GameObject* popup = engine::Instantiate(_links.KeywordPopup, parent);
        _hoverList.emplace_back(popup);
        auto* tooltip = popup->GetComponentInChildren<Combat::UI::HoverTooltip>(true);
        const bool shown =
            tooltip && tooltip->UpdateTooltipText(Combat::UI::HoverTooltip::GetStringByEffectType(it->Type));
        if (shown) {
            popup->SetActive(false);
        } else {
            // This is the entry appended just above, so the list keeps no reference to a pop-up
            // that is being destroyed.
            _hoverList.pop_back();
            engine::Destroy(popup);
        }
    }
}

void CardFormatter::Construct()
{
    if (!_info) {
        engine::Log::Error("CardFormatter: a card view was given no card");
        return;
    }
    // A reward card is left with its picture and description. Cost and name are still written
    // further down, but into labels switched off here.
    if (_info->SpecialReward != Reward::None) {
        if (auto* background = _links.Background.Get()) background->SetEnabled(false);
        if (auto* cost = _links.Cost.Get()) cost->SetEnabled(false);
        if (auto* name = _links.Name.Get()) name->SetEnabled(false);
    } else if (auto* background = _links.Background.Get()) {
        if (auto* util = CardDisplayUtil::Instance.Get())
            background->sprite = util->BackgroundFromCardType(*_info);
        else
            engine::Log::Error("CardFormatter: no card frames to show " + _info->Name + " with");
    }
    if (auto* cost = _links.Cost.Get()) cost->text = std::to_string(_info->Cost);
    if (auto* name = _links.Name.Get()) name->text = _info->Name;
    if (auto* image = _links.Picture.Get()) image->sprite = _info->Image;
    ShowDescription();
}

// Takes the first effect whose amount is not zero: amounts 0, 6, 3 show the 6 and its shift.
// Without such an effect, or on a reward card, the text stays empty and the shift 0, which clears
// the label and hides badge and mark.
void CardFormatter::ShowAmount()
{
    std::string amount;
    int shift = 0;
    if (_info && _info->SpecialReward == Reward::None)
        for (const CardEffect& effect : _info->EffectList)
            if (effect.Amount != 0) {
                amount = effect.FormattedAmount(_currentSummon, _gameScore);
                shift = effect.SummonShift(_currentSummon);
                break;
            }
    if (auto* label = _links.Amount.Get()) label->text = amount;
    if (auto* mark = _links.AmountMark.Get()) {
        mark->text = shift > 0 ? CardEffect::StrengthenedMark : shift < 0 ? CardEffect::WeakenedMark : "";
        // A shift of 0 also picks the weakened colour, which is never seen because the mark's text
        // is then empty.
        mark->color = shift > 0 ? StrengthenedColour : WeakenedColour;
        // The mark's badge is its label's parent; it shows only with a mark.
        if (auto* holder = mark->transform().parent()) holder->SetActive(shift != 0);
    }
    if (auto* badge = _links.AmountBadge.Get()) badge->SetActive(!amount.empty());
}

void CardFormatter::ShowDescription()
{
    // Runs before the description is looked at, so the badge is right even when the label is
    // absent or the text throws.
    ShowAmount();
    auto* description = _links.Description.Get();
    if (!description) return;
    // A card the texts cannot describe (no effect, no reward) still takes its place in the hand,
    // blank, rather than breaking the draw it came from.
    try {
        description->text = GetShownDesc();
    } catch (const std::exception& e) {
        engine::Log::Error("CardFormatter: " + (_info ? _info->Name : std::string("a card")) +
                           " has no description: " + e.what());
        // Without this the text of the card shown before would remain under the new name and
        // picture.
        description->text.clear();
    }
}

void CardFormatter::FormatBySummon(EffectType Summon, int gameScore)
{
    // Both values must be stored before the redraw, because the amount and the texts read them
    // from the fields.
    _currentSummon = Summon;
    _gameScore = gameScore;
    ShowDescription();
}

void CardFormatter::UpdateManaDisplay(int mana)
{
    Mana = mana;
    // With a cost of 3, 3 mana is enough and 2 is not. A view without a card counts as affordable
    // and stays untinted.
    const bool affordable = !_info || mana >= _info->Cost;
    if (auto* cost = _links.Cost.Get()) cost->color = affordable ? Untinted : Unaffordable;
    if (auto* background = _links.Background.Get()) background->color = affordable ? Untinted : HalfDark;
    if (auto* image = _links.Picture.Get()) image->color = affordable ? Untinted : HalfDark;
}

void CardFormatter::DisplayEffects(bool hovered)
{
    // The side is chosen anew at each showing, since the card may have moved since the last one.
    if (hovered) FaceTooltipsInward();
    for (auto& popup : _hoverList)
        if (auto* g = popup.Get()) g->SetActive(hovered);
}

void CardFormatter::FaceTooltipsInward()
{
    // Pop-ups hang on the card's side that faces the middle of the screen, so a card near an edge
    // neither pushes them off the screen nor under the buttons there.
    auto* group = _links.KeywordGroup.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (!group || !camera) return;
    const bool rightOfMiddle = transform().position().x > camera->transform().position().x;
    // An earlier call may have left the offset negative; the absolute value keeps the distance the
    // same however often the side changes.
    const float gap = std::abs(group->anchoredPosition.x);
    group->anchorMin.x = group->anchorMax.x = rightOfMiddle ? 0.f : 1.f;
    group->pivot.x = rightOfMiddle ? 1.f : 0.f;
    // With a gap of 12, a card right of the middle gets anchor 0, pivot 1 and offset -12: the
    // group's right edge lies 12 units left of its parent's left edge. The other side mirrors
    // this.
    group->anchoredPosition.x = rightOfMiddle ? -gap : gap;
}

void CardFormatter::ClearTooltips()
{
    while (!_hoverList.empty()) {
        engine::Ref<engine::GameObject> popup = _hoverList.front();
        _hoverList.erase(_hoverList.begin());
        if (auto* g = popup.Get()) engine::Destroy(g);
    }
}

int CardFormatter::CompareTo(const CardFormatter* other) const
{
    if (!other) return 1;
    if (!_info) return other->_info ? -1 : 0;
    return _info->CompareTo(other->_info.get());
}

int CardFormatter::CompareTo(const engine::Object* obj) const
{
    // Must come before the cast, which turns null into null and would make a missing object look
    // like one of the wrong type.
    if (!obj) return 1;
    const auto* other = dynamic_cast<const CardFormatter*>(obj);
    if (!other) throw std::invalid_argument("Object is not a Card");
    return CompareTo(other);
}

int CardFormatter::CompareTo(const std::any& obj) const
{
    if (!obj.has_value()) return 1;
    // any_cast matches the exact stored type, so const and non-const pointers need separate tests,
    // and a pointer stored as some other derived type ends in the throw.
    if (const auto* p = std::any_cast<CardFormatter*>(&obj)) return CompareTo(static_cast<const CardFormatter*>(*p));
    if (const auto* p = std::any_cast<const CardFormatter*>(&obj)) return CompareTo(*p);
    if (const auto* p = std::any_cast<engine::Object*>(&obj)) return CompareTo(static_cast<const engine::Object*>(*p));
    if (const auto* p = std::any_cast<const engine::Object*>(&obj)) return CompareTo(*p);
    throw std::invalid_argument("Object is not a Card");
}

std::string CardFormatter::GetDesc() const
{
    if (_info && _info->SpecialReward != Reward::None) return GetRewardDesc();
    // Read before the loop without a check, so a card with no effects, or no card, throws here
    // instead of giving an empty text.
    std::string text = GetDescAt(0);
    const int count = _info ? static_cast<int>(_info->EffectList.size()) : 0;
    for (int i = 1; i < count; ++i) text += " and " + GetDescAt(i);
    return text;
}

std::string CardFormatter::GetShownDesc() const
{
    if (!_info || _info->SpecialReward != Reward::None) return GetDesc();
    std::string text;
    for (size_t i = 0; i < _info->EffectList.size(); ++i)
        text += (i ? " and " : "") + _info->EffectList[i].MarkedDesc(_currentSummon, _gameScore);
    // No effect at all: the same refusal as the plain text's.
    return _info->EffectList.empty() ? GetDesc() : text;
}

std::string CardFormatter::GetDescAt(int n) const
{
    // Negative values are refused before the index is cast to size_t, where -1 would become a huge
    // number.
    if (!_info || n < 0 || n >= static_cast<int>(_info->EffectList.size()))
        throw std::out_of_range("EffectList has no elements at request location");
    return _info->EffectList[static_cast<size_t>(n)].FormattedDesc(_currentSummon, _gameScore);
}

std::string CardFormatter::GetRewardDesc() const
{
    if (!_info) throw std::out_of_range("SpecialReward: the card view shows no card");
    return RewardText(_info->SpecialReward);
}

} // namespace Quorvane::Deck::Card
