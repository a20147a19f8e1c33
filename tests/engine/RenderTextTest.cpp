// Rich-text parsing and layout, measured headless with the real fonts (no renderer involved).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Presenter.h"
#include "engine/render/Text.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

class RenderTextLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Fonts::SetFiles(std::string(kFontDir) + "DejaVuSans.ttf", std::string(kFontDir) + "DejaVuSans-Bold.ttf");
    }
    static TextStyle Style(float size = 24.f)
    {
        TextStyle s;
        s.FontSize = size;
        return s;
    }
    // Width of a text on one line, no box.
    static float Width(const std::string& rich, const TextStyle& style)
    {
        TextLayout l = LayoutText(rich, style, {0.f, 0.f});
        return l.Lines.empty() ? 0.f : l.Lines[0].Width;
    }
    static std::vector<std::string> Lines(const TextLayout& l)
    {
        std::vector<std::string> out;
        for (const TextLine& line : l.Lines) out.push_back(line.Visible());
        return out;
    }
};

} // namespace

TEST(RenderTextTags, ParseColorAcceptsNamesAndHexForms)
{
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    const Case cases[] = {
        {"red", true, {1, 0, 0, 1}},
        {"Black", true, {0, 0, 0, 1}},
        {"grey", true, Color::Hex(0x808080FF)},
        {"gray", true, Color::Hex(0x808080FF)},
        {"orange", true, Color::Hex(0xFF8000FF)},
        {"#6B02F5ff", true, Color::Hex(0x6B02F5FF)},
        {"#D4024B80", true, Color::Hex(0xD4024B80)},
        {"#00ff00", true, {0, 1, 0, 1}},
        {"#F0A", true, Color::Hex(0xFF00AAFF)},
        {"#F0A8", true, Color::Hex(0xFF00AA88)},
        {"#12345", false, {}},
        {"#GG0000", false, {}},
        {"chartreuse", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Color got{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(ParseColor(c.text, got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.expected) << c.text;
        }
    }
}

TEST(RenderTextTags, StripTagsKeepsVisibleTextOnly)
{
    struct Case {
        const char* rich;
        const char* visible;
    };
    const Case cases[] = {
        {"<b>Weak:</b> Deal 20% less damage", "Weak: Deal 20% less damage"},
        {"Deal <b><color=#6B02F5ff>8</b></color> damage", "Deal 8 damage"},
        {"<color=black>Block</color> 5", "Block 5"},
        {"<COLOR=\"red\">x</Color>", "x"},
        {"a < b and c > d", "a < b and c > d"},
        {"<i>not ours</i>", "<i>not ours</i>"},
        {"<color=nonsense>x</color>", "<color=nonsense>x"},
        {"line one\nline two", "line one\nline two"},
        {"<b>", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StripTags(c.rich), c.visible) << c.rich;
}

TEST(RenderTextTags, ClosingTagsOutOfOrderEndTheirOwnStyle)
{
    const Color purple = Color::Hex(0x6B02F5FF);
    const Color base{0.2f, 0.3f, 0.4f, 1.f};
    // Bold ends at </b> although the colour was opened inside it; the colour ends at </color>.
    auto spans = ParseRichText("Deal <b><color=#6B02F5ff>8</b> x</color> damage", false, base);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].Text, "Deal ");
    EXPECT_FALSE(spans[0].Bold);
    EXPECT_FALSE(spans[0].Tagged);
    EXPECT_EQ(spans[0].Col, base);
    EXPECT_EQ(spans[1].Text, "8");
    EXPECT_TRUE(spans[1].Bold);
    EXPECT_TRUE(spans[1].Tagged);
    EXPECT_EQ(spans[1].Col, purple);
    EXPECT_EQ(spans[2].Text, " x");
    EXPECT_FALSE(spans[2].Bold);
    EXPECT_EQ(spans[2].Col, purple);
    EXPECT_EQ(spans[3].Text, " damage");
    EXPECT_FALSE(spans[3].Tagged);
    EXPECT_EQ(spans[3].Col, base);

    // Nested colours return to the outer one; a stray </color> does nothing.
    spans = ParseRichText("</color><color=red>a<color=blue>b</color>c</color>d");
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].Col, Color(1, 0, 0, 1));
    EXPECT_EQ(spans[1].Col, Color(0, 0, 1, 1));
    EXPECT_EQ(spans[2].Col, Color(1, 0, 0, 1));
    EXPECT_FALSE(spans[3].Tagged);
}

TEST_F(RenderTextLayout, TagsTakeNoWidth)
{
    const TextStyle s = Style();
    TextStyle bold = s;
    bold.Bold = true;
    EXPECT_GT(Width("Block", s), 0.f);
    EXPECT_FLOAT_EQ(Width("<color=#D4024Bff>Block</color>", s), Width("Block", s));
    EXPECT_FLOAT_EQ(Width("<b>Block</b>", s), Width("Block", bold));
    // Bold glyphs are wider, so the bold tag really changes the font.
    EXPECT_GT(Width("<b>Block</b>", s), Width("Block", s));
}

TEST_F(RenderTextLayout, WrapsWordsInsideTheBox)
{
    const TextStyle s = Style();
    const float two = Width("aaa bbb", s);
    const float three = Width("aaa bbb ccc", s);
    const float word = Width("aaa", s);
    struct Case {
        const char* text;
        float boxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc ddd", 0.f, {"aaa bbb ccc ddd"}},                // no width: no wrapping
        {"aaa bbb ccc ddd", three + 1.f, {"aaa bbb ccc", "ddd"}},
        {"aaa bbb ccc ddd", two + 1.f, {"aaa bbb", "ccc ddd"}},
        {"aaa bbb ccc ddd", word + 1.f, {"aaa", "bbb", "ccc", "ddd"}},
        {"aaa     bbb", word + 1.f, {"aaa", "bbb"}},                  // spaces at a wrap vanish
        {"aaa\nbbb ccc", 0.f, {"aaa", "bbb ccc"}},                    // line feeds always break
        {"aaa\n\nbbb", 0.f, {"aaa", "", "bbb"}},
        {"<b>aaa</b> <color=red>bbb</color> ccc ddd", two + 30.f, {"aaa bbb", "ccc ddd"}},
    };
    for (const Case& c : cases) {
        TextLayout l = LayoutText(c.text, s, {c.boxWidth, 0.f});
        EXPECT_EQ(Lines(l), c.lines) << c.text << " in " << c.boxWidth;
        for (const TextLine& line : l.Lines) {
            if (c.boxWidth > 0.f) {
                EXPECT_LE(line.Width, c.boxWidth) << c.text;
            }
        }
        EXPECT_FALSE(l.BrokeWord) << c.text;
    }
}

TEST_F(RenderTextLayout, WordAcrossATagStaysTogetherAndOverlongWordsSplit)
{
    const TextStyle s = Style();
    // "8" and "damage" touch across the tag, so they are one word and move to the next line together
    // (there is room for "Deal 8" on the first line, but the word would not be whole there).
    const float box = Width("<b>8</b>damage", s) + 2.f;
    ASSERT_GT(box, Width("Deal <b>8</b>", s));
    TextLayout l = LayoutText("Deal <b>8</b>damage", s, {box, 0.f});
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"Deal", "8damage"}));

    // A single word wider than the box is split between characters, and no line is wider than the box.
    const float narrow = Width("abcd", s) + 1.f;
    l = LayoutText("abcdefghijkl", s, {narrow, 0.f});
    EXPECT_TRUE(l.BrokeWord);
    EXPECT_FALSE(l.Fits);
    ASSERT_GE(l.Lines.size(), 3u);
    std::string joined;
    for (const TextLine& line : l.Lines) {
        EXPECT_LE(line.Width, narrow);
        EXPECT_FALSE(line.Visible().empty());
        joined += line.Visible();
    }
    EXPECT_EQ(joined, "abcdefghijkl");
}

TEST_F(RenderTextLayout, AlignsLinesAndBlockInTheBox)
{
    TextStyle s = Style();
    const Vec2 box{400.f, 200.f};
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},     {HAlign::Center, VAlign::Middle},
                          {HAlign::Right, VAlign::Bottom}, {HAlign::Center, VAlign::Top}};
    for (const Case& c : cases) {
        s.Horizontal = c.h;
        s.Vertical = c.v;
        TextLayout l = LayoutText("short\na longer line", s, box);
        ASSERT_EQ(l.Lines.size(), 2u);
        for (const TextLine& line : l.Lines) {
            const float expectX = c.h == HAlign::Left ? 0.f
                                  : c.h == HAlign::Center ? (box.x - line.Width) / 2.f
                                                          : box.x - line.Width;
            EXPECT_NEAR(line.X, expectX, 0.01f);
            EXPECT_NEAR(line.Runs[0].X, line.X, 0.01f); // runs carry the line's offset
        }
        const float h = l.Extent.H;
        const float expectY = c.v == VAlign::Top ? 0.f : c.v == VAlign::Middle ? (box.y - h) / 2.f : box.y - h;
        EXPECT_NEAR(l.Extent.Y, expectY, 0.01f);
        EXPECT_NEAR(l.Lines[0].Y, expectY, 0.01f);
        EXPECT_GT(l.Lines[1].Y, l.Lines[0].Y);
    }
}

TEST_F(RenderTextLayout, AutoSizePicksTheLargestSizeThatFits)
{
    TextStyle s = Style();
    s.AutoSize = true;
    s.MinSize = 8.f;
    s.MaxSize = 80.f;
    const std::string text = "Deal <b>12</b> damage to all enemies";
    const Vec2 box{300.f, 90.f};
    TextLayout l = LayoutText(text, s, box);
    EXPECT_TRUE(l.Fits);
    EXPECT_GT(l.FontSize, 8);
    EXPECT_LT(l.FontSize, 80);
    EXPECT_LE(l.Extent.H, box.y + 0.5f);
    TextStyle bigger = s;
    bigger.AutoSize = false;
    bigger.FontSize = static_cast<float>(l.FontSize + 1);
    EXPECT_FALSE(LayoutText(text, bigger, box).Fits);

    // A short text in a roomy box grows to the maximum; an impossible fit falls back to the minimum.
    EXPECT_EQ(LayoutText("Hi", s, {1000.f, 1000.f}).FontSize, 80);
    TextLayout tiny = LayoutText(text, s, {20.f, 5.f});
    EXPECT_EQ(tiny.FontSize, 8);
    EXPECT_FALSE(tiny.Fits);

    // Tags that do not parse are measured as the plain text they are drawn as, so they fit too.
    const std::string broken = "Deal <colr=#zz>12</b damage <color=nonsense>to all<";
    TextLayout b = LayoutText(broken, s, box);
    EXPECT_TRUE(b.Fits);
    EXPECT_LE(b.Extent.W, box.x + 0.5f);
    EXPECT_LE(b.Extent.H, box.y + 0.5f);
    std::string shown;
    for (const TextLine& line : b.Lines) shown += line.Visible() + " ";
    EXPECT_NE(shown.find("<colr=#zz>12</b"), std::string::npos) << shown;
}

TEST_F(RenderTextLayout, EmptyTextsHaveNoLines)
{
    const TextStyle s = Style();
    TextLayout l = LayoutText("", s, {100.f, 100.f});
    EXPECT_TRUE(l.Lines.empty());
    EXPECT_EQ(l.Extent.W, 0.f);
    l = LayoutText("<b></b>", s, {100.f, 100.f});
    EXPECT_TRUE(l.Lines.empty());
}

// The player's text size: a label grows by it as far as its box has room, never below the size it has
// without it (so a layout that holds at the normal size holds at every size), and a label with best
// fit still shrinks to its minimum.
TEST_F(RenderTextLayout, TheTextScaleGrowsALabelAsFarAsItsBoxHoldsAndNeverBelowItsOwnSize)
{
    const std::string text = "Game Speed";
    const float own = 40.f;
    const float width = Width(text, Style(own));
    const struct {
        const char* what;
        float scale, boxWidth;
        bool bestFit;
        int drawn;
        bool fits;
    } cases[] = {
        {"at the normal size nothing changes", 1.f, 3 * width, false, 40, true},
        {"a roomy box takes the whole scale", 1.4f, 3 * width, false, 56, true},
        {"a box just wide enough keeps the own size", 1.4f, width + 2, false, 40, true},
        {"a box between the two grows part way", 1.4f, 1.2f * width, false, 48, true},
        {"a box too narrow already stays as it was", 1.4f, 0.8f * width, false, 40, false},
        {"best fit still shrinks to fit", 1.4f, 0.8f * width, true, 32, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Label label;
        label.text = text;
        label.fontSize = own;
        label.wrap = false;
        label.bestFit = c.bestFit;
        label.minFontSize = 12.f;
        DrawItem d;
        d.kind = DrawItem::Kind::Text;
        d.label = &label;
        d.fontPixels = own; // one pixel a unit
        d.corners[0] = {0, 0};
        d.corners[1] = {0, 100};
        d.corners[2] = {c.boxWidth, 100};
        d.corners[3] = {c.boxWidth, 0};
        Label::SetTextScale(c.scale);
        TextStyle style;
        Vec2 box;
        ASSERT_TRUE(LabelStyle(d, style, box));
        const TextLayout l = LayoutText(text, style, box);
        // Sizes in between land within a pixel of the share of the box, whatever the hinting does.
        EXPECT_NEAR(l.FontSize, c.drawn, 1);
        EXPECT_EQ(l.Fits, c.fits);
        EXPECT_EQ(LabelFits(d), c.fits);
    }
    Label::SetTextScale(1.f);
}
