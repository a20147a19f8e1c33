#include "hand/DisplayDeckManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "combat/TurnEvents.h"
#include "core/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UI.h"
#include "hand/CardFormatter.h"
#include "hand/DisplayCard.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Deck {

using Card::DisplayCard;

namespace {

// A float as the decimal it reads as (seven significant digits): mantissa × 10^exponent.
void ToDecimal(float v, std::int64_t& mantissa, int& exponent)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(v));
    // d.dddddde±XX
    const char* p = text;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    std::int64_t m = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') m = m * 10 + (*p - '0');
    int e = *p == 'e' ? std::atoi(p + 1) : 0;
    e -= 6;
    while (m != 0 && m % 10 == 0) {
        m /= 10;
        ++e;
    }
    if (m == 0) e = 0;
    mantissa = negative ? -m : m;
    exponent = e;
}

// ceil(h / (ch + 3·sy)) in decimal arithmetic, so a height that holds exactly k rows gives k.
// Returns false when the numbers are too far apart in scale for 64 bits (then doubles decide).
bool DecimalRows(float h, float ch, float sy, std::int64_t& rows)
{
    std::int64_t m[3];
    int e[3];
    ToDecimal(h, m[0], e[0]);
    ToDecimal(ch, m[1], e[1]);
    ToDecimal(sy, m[2], e[2]);
    int low = std::min({e[0], e[1], e[2]});
    std::int64_t scaled[3];
    for (int i = 0; i < 3; ++i) {
        int shift = e[i] - low;
        if (m[i] == 0) shift = 0;
        if (shift > 11) return false; // mantissas have 7 digits: 7 + 11 stays inside 64 bits
        std::int64_t s = m[i];
        for (int k = 0; k < shift; ++k) s *= 10;
        scaled[i] = s;
    }
    const std::int64_t numerator = scaled[0];
    const std::int64_t denominator = scaled[1] + 3 * scaled[2];
    if (denominator <= 0) {
        rows = 0;
        return true;
    }
    std::int64_t q = numerator / denominator;
    const std::int64_t r = numerator % denominator;
    if (r > 0) ++q; // ceiling (for a negative height the truncation already rounds up)
    rows = q;
    return true;
}

} // namespace

// ---- DisplayDeckManager --------------------------------------------------------------------------

void DisplayDeckManager::Awake()
{
    if (!ClaimInstance()) return;
    engine::Ref<DisplayDeckManager> self = this;
    _turns = Combat::TurnEvents().Subscribe([self](Combat::TurnMoment moment) {
        auto* me = self.Get();
        if (!me) return;
        switch (moment) {
        case Combat::TurnMoment::PlayerTurnBegins: me->DisplayButtonActive(true); break;
        case Combat::TurnMoment::EnemyTurnBegins: me->DisplayButtonActive(false); break;
        case Combat::TurnMoment::FightLost:
        case Combat::TurnMoment::FightWon:
        case Combat::TurnMoment::BossFightWon:
        // A won fight brought back hides the fight's controls before its client leaves again; the
        // button goes with them rather than standing alone.
        case Combat::TurnMoment::WonFightResumed:
            // The fight is decided: a list left open would stand over the end panels with no button
            // to close it.
            if (me->IsDisplayingDeck()) me->HideDeck();
            me->DisplayButtonActive(false);
            break;
        case Combat::TurnMoment::EnemyDefeated:
            // The draft adds to the whole deck, so that is what the button shows from now on.
            if (auto* progression = Progression::ProgressionSystem::Instance.Get())
                me->SetAvailableDeck(Cards(progression->AllPlayerCards().begin(), progression->AllPlayerCards().end()));
            break;
        case Combat::TurnMoment::EnemyEntered:
        case Combat::TurnMoment::PlayerPlayBegins:
        case Combat::TurnMoment::PlayerTurnEnds: break;
        }
    });
}

void DisplayDeckManager::OnDestroy() { Combat::TurnEvents().Unsubscribe(_turns); }

void DisplayDeckManager::SetAvailableDeck(const Cards& cards) { _availableCards = std::make_shared<Cards>(cards); }

void DisplayDeckManager::SetAvailableDeck(std::shared_ptr<Cards> cards)
{
    _availableCards = cards ? std::move(cards) : std::make_shared<Cards>();
}

void DisplayDeckManager::DisplayButtonActive(bool isActive)
{
    if (auto* button = _links.OpenButton.Get()) button->SetActive(isActive && !_isCardRemoval);
}

bool DisplayDeckManager::IsButtonActive() const { return _links.OpenButton && _links.OpenButton->activeSelf(); }

void DisplayDeckManager::ToggleDisplayingDeck()
{
    if (_isDisplayingDeck)
        HideDeck();
    else
        LoadDeck();
}

void DisplayDeckManager::ShowWindow(bool shown)
{
    if (auto* g = _links.Backdrop.Get()) g->SetActive(shown);
    if (auto* g = _links.Frame.Get()) g->SetActive(shown);
    if (auto* g = _links.Grid.Get()) g->SetActive(shown);
    if (auto* button = _links.OpenButton.Get())
        if (auto* word = button->GetComponentInChildren<engine::Label>(true))
            word->text = shown ? CloseButtonText : OpenButtonText;
}

void DisplayDeckManager::LoadDeck()
{
    // Opening again (the removal reward while the player looks at the deck) starts from an empty grid.
    ClearDisplayCards();

    const char* heading = RemoveCardPrompt;
    if (_isCardRemoval) {
        if (auto* button = _links.OpenButton.Get()) button->SetActive(false);
    } else {
        if (auto* button = _links.OpenButton.Get()) button->SetActive(true);
        auto* loader = Quorvane::SceneManager::Instance.Get();
        const bool inCalendar = loader && loader->IsActiveScene(Quorvane::SceneManager::CALENDAR_MENU_SCENE);
        heading = inCalendar ? DeckViewPrompt : RemainingCardsPrompt;
        if (_shownPile) heading = _shownPileHeading.c_str();
    }
    if (auto* prompt = _links.Prompt.Get()) prompt->text = heading;

    ShowWindow(true);
    _isDisplayingDeck = true;

    // The card order, in place. It is not a strict weak order (a card equals each of its longer
    // namesakes), so only a merge sort is safe with it.
    Cards& cards = _shownPile && !_isCardRemoval ? *_shownPile : *_availableCards;
    std::stable_sort(cards.begin(), cards.end(), [](const CardPtr& a, const CardPtr& b) {
        if (!a || !b) return a != nullptr && b == nullptr;
        return a->CompareTo(*b) < 0;
    });

    engine::GameObject* grid = _links.Grid.Get();
    if (grid && _links.EntryTemplate) {
        for (size_t i = 0; i < cards.size(); ++i) {
            if (!cards[i]) continue;
            engine::GameObject* entry = engine::Instantiate(_links.EntryTemplate, grid);
            auto* display = entry ? entry->GetComponent<DisplayCard>() : nullptr;
            if (!display) {
                engine::Log::Error("DisplayDeckManager: the card template has no DisplayCard");
                if (entry) engine::Destroy(entry);
                continue;
            }
            display->Initialize(cards[i], _links.SelectedCard.Get(), _links.SelectedCardParent.Get());
            if (auto* button = entry->GetComponent<engine::Button>())
                button->AddListener([this] { DisplayButtonActive(false); });
            entry->transform().SetAsLastSibling(); // the grid places cells in sibling order
            _displayCards.emplace_back(display);
        }
    }
    SizeGridPanel();
    if (grid)
        if (auto* scroll = grid->GetComponentInParent<DeckScrollView>()) scroll->ResetScroll();
}

int DisplayDeckManager::GridRows(float height, engine::Vec2 cellSize, engine::Vec2 spacing)
{
    std::int64_t rows = 0;
    if (!DecimalRows(height, cellSize.y, spacing.y, rows)) {
        const double d = static_cast<double>(cellSize.y) + 3.0 * spacing.y;
        rows = d > 0 ? static_cast<std::int64_t>(std::ceil(height / d)) : 0;
    }
    return static_cast<int>(std::clamp<std::int64_t>(rows, INT32_MIN, INT32_MAX));
}

float DisplayDeckManager::GridWidth(float height, engine::Vec2 cellSize, engine::Vec2 spacing, int childCount)
{
    const int rows = GridRows(height, cellSize, spacing);
    // A negative row count (a container with no height) gives a negative width, which the
    // minimum below replaces, just as no rows does.
    const int columns = rows == 0 ? 0 : childCount / rows;
    float width = (cellSize.x + 2.f * spacing.x) * static_cast<float>(columns);
    if (width < 700.f) width = MinimumGridWidth;
    return width;
}

void DisplayDeckManager::SizeGridPanel()
{
    engine::GameObject* grid = _links.Grid.Get();
    if (!grid) return;
    engine::RectTransform* rect = grid->transform().rect();
    auto* layout = grid->GetComponent<engine::GridLayoutGroup>();
    if (!rect || !layout) return;
    int children = 0;
    for (auto* child : grid->transform().children())
        if (!child->IsPendingDestroy()) ++children; // entries of an earlier opening are on their way out
    const float height = rect->Size().y;
    const int rows = GridRows(height, layout->cellSize, layout->spacing);
    const float width = GridWidth(height, layout->cellSize, layout->spacing, children);
    // Only the width changes: a stretched rectangle keeps its own share of the parent's width.
    const float parentWidth = rect->ParentSize().x * (rect->anchorMax.x - rect->anchorMin.x);
    rect->sizeDelta.x = width - parentWidth;
    // The cells fill the rows the height holds, left to right.
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    layout->constraintCount = std::max(1, rows);
}

void DisplayDeckManager::ClearDisplayCards()
{
    for (auto it = _displayCards.rbegin(); it != _displayCards.rend(); ++it)
        if (auto* display = it->Get()) engine::Destroy(display->gameObject());
    _displayCards.clear();
}

void DisplayDeckManager::ShowPile(const Cards& cards, const std::string& heading)
{
    if (_isCardRemoval) return;
    _shownPile = std::make_shared<Cards>(cards);
    _shownPileHeading = heading;
    LoadDeck();
}

void DisplayDeckManager::HideDeck()
{
    _shownPile.reset();
    ShowWindow(false);
    _isDisplayingDeck = false;
    ClearDisplayCards();
    // A preview left open would greet the next opening with a card of an old list (and, in removal
    // mode, with a remove button for a card the player has not picked).
    if (auto* panel = _links.SelectedCardParent.Get(); panel && panel->activeSelf()) {
        if (auto* preview = _links.SelectedCard.Get())
            if (auto* view = preview->Formatter()) view->ClearTooltips();
        panel->SetActive(false);
    }
}

void DisplayDeckManager::StartCardRemoval()
{
    _isCardRemoval = true;
    if (auto* button = _links.RemoveCardButton.Get()) button->SetActive(true);
    LoadDeck();
    DisplayButtonActive(false);
}

void DisplayDeckManager::EndCardRemoval()
{
    _isCardRemoval = false;
    if (auto* button = _links.RemoveCardButton.Get()) button->SetActive(false);
    DisplayButtonActive(true);
    if (auto* panel = _links.SelectedCardParent.Get()) {
        if (auto* preview = _links.SelectedCard.Get())
            if (auto* view = preview->Formatter()) view->ClearTooltips();
        panel->SetActive(false);
    }
    if (auto* progression = Progression::ProgressionSystem::Instance.Get()) progression->RemovingCard = false;
    HideDeck();
}

void DisplayDeckManager::RemoveSelectedCard()
{
    if (!_isCardRemoval) return;
    if (auto* preview = _links.SelectedCard.Get()) preview->RemoveCard();
}

// ---- DeckScrollView -------------------------------------------------------------------------------

float DeckScrollView::ContentWidth() const
{
    engine::RectTransform* content = _links.Content.Get();
    if (!content) return 0.f;
    float width = content->Size().x;
    if (auto* grid = content->gameObject()->GetComponent<engine::GridLayoutGroup>()) {
        const int count = static_cast<int>(grid->LayoutChildren().size());
        int columns = 0, rows = 0;
        grid->Shape(count, width, columns, rows);
        if (columns > 0) width = columns * grid->cellSize.x + (columns - 1) * grid->spacing.x;
    }
    return width;
}

void DeckScrollView::Clamp()
{
    engine::RectTransform* content = _links.Content.Get();
    engine::RectTransform* viewport = transform().rect();
    if (!content || !viewport) return;
    const float slack = std::max(0.f, ContentWidth() - viewport->Size().x);
    _offset = std::clamp(_offset, -slack, 0.f);
    // With the content centred, the first cards show when it sits half the slack to the right.
    content->anchoredPosition.x = slack * 0.5f + _offset;
}

void DeckScrollView::ResetScroll()
{
    _offset = 0.f;
    Clamp();
}

void DeckScrollView::OnDrag(engine::PointerEventData& eventData)
{
    engine::RectTransform* viewport = transform().rect();
    engine::Canvas* canvas = viewport ? viewport->canvas() : nullptr;
    const float scale = canvas && canvas->IsOverlay() ? canvas->ScaleFactor() : 1.f;
    _offset += eventData.delta.x / (scale > 0.f ? scale : 1.f);
    Clamp();
}

// ---- DeckEntryButton ------------------------------------------------------------------------------

void DeckEntryButton::OnPointerClick(engine::PointerEventData& e)
{
    const engine::Vec2 travel = e.position - e.pressPosition;
    if (travel.x * travel.x + travel.y * travel.y > TapTolerance * TapTolerance) return;
    engine::Button::OnPointerClick(e);
}

} // namespace Quorvane::Deck
