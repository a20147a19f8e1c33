// The card view: one card definition made visible — cost gem, name, picture, frame by card kind, the
// description line with the amounts the current demon changes, the keyword pop-ups shown while the
// card is hovered, and the greying-out of a card the player cannot pay for. The hand, the draft and
// the deck viewer all show cards through it.
#pragma once
#include <any>
#include <string>
#include <vector>

#include "cards/CardScriptable.h"
#include "cards/EffectType.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Label;
class RectTransform;
} // namespace engine
namespace Quorvane {
class CardDraggable;
}

namespace Quorvane::Deck::Card {

class CardFormatter : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Image> Background;
        engine::Ref<engine::Image> Picture;
        engine::Ref<engine::Label> Name;
        engine::Ref<engine::Label> Amount;
        engine::Ref<engine::GameObject> AmountBadge;
        engine::Ref<engine::Label> AmountMark;
        engine::Ref<engine::Label> Description;
        engine::Ref<engine::Label> Cost;
        engine::Ref<engine::RectTransform> KeywordGroup;
        engine::Template KeywordPopup;
        engine::Ref<Quorvane::CardDraggable> Draggable; // absent on cards that are only looked at
    };
    void Wire(Links links) { _links = std::move(links); }

    // Shows the card and makes one keyword pop-up per effect with a glossary entry, last effect
    // first. Pop-ups of an earlier Initialize stay; a reused view is cleared with ClearTooltips.
    void Initialize(const CardPtr& card);
    // Re-writes the description for the demon in force; cost colour and pop-ups stay as they are.
    void FormatBySummon(EffectType Summon, int gameScore);
    // Less mana than the cost: red cost, half-dark frame and picture; otherwise all untinted.
    void UpdateManaDisplay(int mana);
    // Showing puts the pop-ups on the side of the card that faces the middle of the screen.
    void DisplayEffects(bool hovered);
    void ClearTooltips();

    // Card order of the definitions shown. nullptr → 1; std::invalid_argument("Object is not a
    // Card") for an object that is not a card view.
    int CompareTo(const CardFormatter* other) const;
    int CompareTo(const engine::Object* obj) const;
    int CompareTo(const std::any& obj) const;

    // The whole description: the reward text of a reward card, else every effect's text joined by
    // " and ". GetDescAt: std::out_of_range("EffectList has no elements at request location").
    std::string GetDesc() const;
    // The text the card shows: GetDesc with each amount the demon changes marked as well as coloured.
    std::string GetShownDesc() const;
    std::string GetDescAt(int n) const;
    // std::out_of_range for a card without a special reward.
    std::string GetRewardDesc() const;

    // The player's mana as last shown.
    int Mana = 0;
    const CardPtr& Info() const { return _info; }
    EffectType CurrentSummon() const { return _currentSummon; }
    int GameScore() const { return _gameScore; }
    const std::vector<engine::Ref<engine::GameObject>>& HoverList() const { return _hoverList; }

    // Parts of the view, for the builders and for reading back what is shown.
    engine::Label* CostLabel() const { return _links.Cost.Get(); }
    engine::Label* DescriptionLabel() const { return _links.Description.Get(); }
    engine::Label* NameLabel() const { return _links.Name.Get(); }
    engine::Label* AmountLabel() const { return _links.Amount.Get(); }
    engine::Label* AmountMarkLabel() const { return _links.AmountMark.Get(); }
    engine::Image* Background() const { return _links.Background.Get(); }
    engine::Image* Picture() const { return _links.Picture.Get(); }
    // The pointer behaviour of the same card, if it has one.
    Quorvane::CardDraggable* Draggable() const { return _links.Draggable.Get(); }

private:
    Links _links;
    void Construct();
    void ShowDescription();
    void ShowAmount();
    void FaceTooltipsInward();

    // The card's main amount (its first effect's), large on the picture so it reads at rest; the
    // badge hides for cards without one.
    // On the badge's rim: the demon's strengthening or weakening of the amount as a shape.
    // The template of one keyword pop-up (an object carrying a HoverTooltip).
    std::vector<engine::Ref<engine::GameObject>> _hoverList;
    CardPtr _info;
    EffectType _currentSummon = EffectType::None;
    int _gameScore = 3;
};

} // namespace Quorvane::Deck::Card
