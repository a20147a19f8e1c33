// A card must read at arm's length: measured on what the drawing pass produces for a resting card
// (and for a hovered card's pop-ups), with the real fonts, for every card of the catalogue.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HandFixture.h"
#include "cards/Catalogue.h"
#include "combat_ui/HoverTooltip.h"
#include "engine/render/Presenter.h"

using namespace hand_test;
using engine::Vec2;

namespace {

struct Drawn {
    float fontPixels = 0;
    Vec2 box;
};

const engine::DrawItem* DrawItemOf(const engine::Label* label)
{
    for (const engine::DrawItem& d : engine::RenderSystem::Current().items)
        if (d.kind == engine::DrawItem::Kind::Text && d.label == label) return &d;
    ADD_FAILURE() << "the label was not drawn";
    return nullptr;
}

Drawn DrawnLabel(const engine::Label* label)
{
    const engine::DrawItem* d = DrawItemOf(label);
    if (!d) return {};
    return {d->fontPixels, {(d->corners[2] - d->corners[1]).Length(), (d->corners[0] - d->corners[1]).Length()}};
}

// The size a text is drawn at in `label`'s place, at the player's text size now in force.
engine::TextLayout AsDrawnIn(const engine::Label* label, const std::string& text)
{
    engine::TextStyle style;
    Vec2 box;
    const engine::DrawItem* d = DrawItemOf(label);
    if (!d || !engine::LabelStyle(*d, style, box)) {
        ADD_FAILURE() << "the label has no size";
        return {};
    }
    return engine::LayoutText(text, style, box);
}

engine::TextLayout Measure(const std::string& text, float pixels, Vec2 box, bool wrap)
{
    engine::TextStyle style;
    style.FontSize = pixels;
    style.Wrap = wrap;
    style.Horizontal = engine::HAlign::Center;
    return engine::LayoutText(text, style, box);
}

class CardLook : public HandTest, public ::testing::WithParamInterface<Vec2> {
protected:
    void SetUp() override
    {
        screen = GetParam();
        HandTest::SetUp();
    }
};

} // namespace

TEST_P(CardLook, EveryCardOfTheCatalogueReadsAtTheRestingScale)
{
    auto catalogue = Quorvane::Catalogue::Load(QUORVANE_ASSETS);
    UseDeck({MakeCard(CardType::Defense, {{EffectType::Block, 3}, {EffectType::Vulnerable, 1}}, 1, "Sample")});
    hand->AddCards(1);
    Settle();
    CardFormatter* view = Views().at(0);

    // The card's size in the world at rest.
    engine::Vec2 corners[4];
    view->gameObject()->Find("Hit Area")->transform().rect()->GetWorldCorners(corners);
    const float width = (corners[3] - corners[0]).Length();
    EXPECT_GE(width, 2.2f);
    EXPECT_LE(width, 2.9f);

    const Drawn name = DrawnLabel(view->NameLabel());
    const Drawn cost = DrawnLabel(view->CostLabel());
    const Drawn description = DrawnLabel(view->DescriptionLabel());
    EXPECT_GE(name.fontPixels, 24.f);
    EXPECT_GE(cost.fontPixels, 24.f);
    EXPECT_GE(description.fontPixels, 18.f);
    if (screen.y <= 1080.f && screen.x / screen.y > 2.f) { // a phone held sideways
        EXPECT_GE(name.fontPixels, 30.f);
        EXPECT_GE(cost.fontPixels, 30.f);
    }

    // Every description the catalogue can show (any demon, any score) fits its box without breaking a
    // word; every name fits on its banner.
    std::vector<std::pair<EffectType, int>> summons{{EffectType::None, 3}};
    for (EffectType s : {EffectType::Summon_Attack, EffectType::Summon_Defense, EffectType::Summon_Status})
        for (int score = 0; score < 3; ++score) summons.emplace_back(s, score);
    auto* measure = engine::GameObject::Create("Measure", root)->AddComponent<CardFormatter>();
    std::string longest;
    for (const CardPtr& card : catalogue->Cards()) {
        measure->Initialize(card);
        for (auto [summon, score] : summons) {
            measure->FormatBySummon(summon, score);
            const std::string text = measure->GetDesc();
            const engine::TextLayout layout = Measure(text, description.fontPixels, description.box, true);
            EXPECT_TRUE(layout.Fits && !layout.BrokeWord) << card->Name << ": " << text;
            EXPECT_LE(layout.Extent.H, description.box.y) << card->Name << ": " << text;
            if (engine::StripTags(text).size() > engine::StripTags(longest).size()) longest = text;
        }
    }
    EXPECT_FALSE(longest.empty());
    RecordProperty("LongestDescription", engine::StripTags(longest));

    // Every name fits its banner, a long one on two lines, at 30 pixels or more on a phone at each of
    // the player's text sizes; a larger text size never draws a name smaller than Normal does.
    const bool phone = screen.y <= 1080.f && screen.x / screen.y > 2.f;
    std::map<std::string, int> atNormal;
    for (float textScale : {1.f, 1.2f, 1.4f}) {
        SCOPED_TRACE("text scale " + std::to_string(textScale));
        engine::Label::SetTextScale(textScale);
        for (const CardPtr& card : catalogue->Cards()) {
            const engine::TextLayout title = AsDrawnIn(view->NameLabel(), card->Name);
            EXPECT_TRUE(title.Fits && !title.BrokeWord) << card->Name;
            EXPECT_LE(title.Lines.size(), 2u) << card->Name;
            EXPECT_GE(title.FontSize, 30) << card->Name << " " << title.FontSize;
            if (textScale == 1.f) atNormal[card->Name] = title.FontSize;
            else EXPECT_GE(title.FontSize, atNormal[card->Name]) << card->Name;
        }
        EXPECT_GE(AsDrawnIn(view->CostLabel(), "3").FontSize, 30);
    }
    engine::Label::SetTextScale(1.f);
}

TEST_P(CardLook, KeywordPopupsReadOnAHoveredCard)
{
    UseDeck({MakeCard(CardType::Defense, {{EffectType::Spikes, 3}, {EffectType::Block, 2}}, 1, "Sample")});
    hand->AddCards(1);
    Settle();
    CardFormatter* view = Views().at(0);
    Move(ScreenCentre(view));
    Settle();
    ASSERT_TRUE(Drag(view)->IsHovered());
    const auto* label = view->HoverList().at(0)->GetComponentInChildren<engine::Label>();
    const Drawn popup = DrawnLabel(label);
    EXPECT_GE(popup.fontPixels, 18.f);
    for (int t = 0; t < Quorvane::Deck::Card::EffectTypeCount; ++t) {
        const std::string entry = Quorvane::Combat::UI::HoverTooltip::GetStringByEffectType(static_cast<EffectType>(t));
        if (entry.rfind("DEV", 0) == 0) continue;
        const engine::TextLayout layout = Measure(entry, popup.fontPixels, popup.box, true);
        EXPECT_TRUE(layout.Fits && layout.Extent.H <= popup.box.y) << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CardLook, ::testing::Values(Vec2{1920, 1080}, Vec2{2340, 1080}, Vec2{2520, 1080}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });
