// Rich text on SDL2_ttf.
//
// Index: tags and colours (ParseRichText, StripTags, ParseColor) · fonts (Fonts) · layout
//        (TextStyle, LayoutText) · textures (TextCache, owned by the RenderDevice).
//
// Tags: <b>…</b>, <color=name>…</color>, <color=#RRGGBBAA> / #RRGGBB / #RGBA / #RGB (the value may
// be quoted). Game texts close tags out of order ("<b><color=#6B02F5ff>8</b></color>"), so tags do
// not have to nest: </b> ends bold, </color> returns to the colour before the last <color>. Anything
// else in angle brackets, and a colour that cannot be read, is shown as written. "\n" breaks a line.
//
// Layout needs no renderer (tests and headless runs measure text). A rendered text is one texture of
// the text's own extent; its alpha (and its colour, when no colour tag is used) is applied when it is
// drawn, so fading or tinting a label never rasterises it again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class RenderDevice;

// --- tags and colours ---

struct TextSpan {
    std::string Text;   // visible characters
    bool Bold = false;
    bool Tagged = false; // Col comes from a colour tag (else it is the base colour)
    Color Col = Color::White();
};

// Names: black, white, red, green, blue, yellow, orange, purple, grey/gray, cyan, magenta, brown
// (any case); or #RGB, #RGBA, #RRGGBB, #RRGGBBAA.
bool ParseColor(const std::string& value, Color& out);
std::vector<TextSpan> ParseRichText(const std::string& rich, bool bold = false, Color base = Color::White());
// The visible text: the recognised tags removed, everything else kept.
std::string StripTags(const std::string& rich);

// --- fonts ---

class Fonts {
public:
    // Full paths of the regular and bold font files; by default the assets' fonts/DejaVuSans.ttf
    // and fonts/DejaVuSans-Bold.ttf, looked up when first needed.
    static void SetFiles(const std::string& regularPath, const std::string& boldPath);
    // The font at `pixels` per em; nullptr when its file cannot be read (logged once).
    static TTF_Font* Get(bool bold, int pixels);
    // Closes every font (before SDL2_ttf is stopped).
    static void Clear();
};

// --- layout ---

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float FontSize = 36.f;          // pixels per em
    bool Bold = false;              // the whole text
    Color BaseColor = Color::White();
    HAlign Horizontal = HAlign::Left;
    VAlign Vertical = VAlign::Top;
    bool Wrap = true;               // word-wrap inside the box width (when it is > 0)
    bool AutoSize = false;          // best fit between MinSize and MaxSize instead of FontSize
    float MinSize = 10.f, MaxSize = 72.f;
    float LineSpacing = 1.f;        // times the font's line height
    constexpr bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string Text;
    bool Bold = false;
    bool Tagged = false;
    Color Col = Color::White();
    float X = 0.f;      // from the box's left edge
    float Width = 0.f;
};

struct TextLine {
    std::vector<TextRun> Runs;
    float X = 0.f, Y = 0.f; // top-left from the box's top-left
    float Width = 0.f, Height = 0.f;
    std::string Visible() const; // the line's characters
};

struct TextLayout {
    std::vector<TextLine> Lines;
    int FontSize = 0;          // the size used (after auto-size)
    PixelRect Extent;          // the text's own bounds, from the box's top-left
    bool Fits = true;          // within the box without breaking a word (sides of 0 do not count)
    bool BrokeWord = false;    // a word wider than the box was split
    bool HasTaggedColor = false;
};

// Lays out `rich` in a box of `box` pixels; a side of 0 or less is unbounded (no wrapping; aligned
// to the text's own extent).
TextLayout LayoutText(const std::string& rich, const TextStyle& style, Vec2 box);

// --- textures ---

struct RenderedText {
    const Texture* Tex = nullptr; // nullptr for a text with nothing to show
    PixelRect Bounds;             // where the texture goes, from the box's top-left
    Color Tint = Color::White();  // to draw it with (times the caller's own alpha)
    TextLayout Layout;
};

class TextCache {
public:
    explicit TextCache(RenderDevice& device);
    ~TextCache();

    // The laid-out and rasterised text; nullptr while drawing is disabled. Valid until the end of
    // the frame. Kept by (text, size, box, colour where tags need it, style).
    const RenderedText* Get(const std::string& rich, const TextStyle& style, Vec2 box);
    // Draws the text into `box` (screen pixels); alpha multiplies the base colour's alpha.
    bool Draw(const std::string& rich, const TextStyle& style, const PixelRect& box, float alpha = 1.f,
              const PixelRect* clip = nullptr);

    void SetBudgetBytes(size_t bytes) { _budget = bytes; }
    size_t BudgetBytes() const { return _budget; }
    size_t BytesUsed() const { return _bytes; }
    int Count() const { return static_cast<int>(_entries.size()); }
    long RenderCount() const { return _renders; } // texts rasterised so far
    void Clear();
    // After a drawn frame: a text made for the frame before and not drawn again in this one goes
    // (the texts of a card growing into the hand are made at a new size every frame, and would
    // otherwise fill the budget with sizes never seen again); then the oldest beyond the budget.
    void EndFrame(long frame);
    void DropUnusedSince(long frame); // frees every text not drawn since `frame`

private:
    struct Entry {
        std::uint64_t Hash;
        std::string Text;
        TextStyle Style;
        Vec2 Box;
        RenderedText Result;
        TexturePtr Owner;
        long LastFrame;
    };
    void Evict(long keepFrame);
    TexturePtr Rasterise(const TextLayout& layout);

    RenderDevice& _device;
    size_t _budget = 16u * 1024u * 1024u;
    size_t _bytes = 0;
    long _renders = 0;
    std::list<Entry> _lru;
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> _entries;
    std::vector<TexturePtr> _owned; // textures of this frame's replaced entries, freed at EndFrame
    std::vector<std::uint64_t> _madeThisFrame, _madeLastFrame; // by hash, see EndFrame
};

} // namespace engine
