/*
 * Turns strings with bold and colour tags into wrapped, aligned lines, and keeps the drawn result
 * as textures between frames. A string is parsed into spans of one look, cut into word, space and
 * newline tokens, placed on lines at one font size or at the largest size that fits, then rendered
 * run by run into one surface. Measuring and rendering take their fonts from one shared font
 * state, which also owns the file bytes the open fonts read from. The text cache looks texts up by
 * hash and orders them by last use; ending each frame releases retired textures and texts that
 * went unused after they were made.
 */
#include "engine/render/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/SdlLibraries.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// =============================================================================================
// Tags and colours

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Cuts spaces and tabs at both ends but keeps those inside, so " Color = Red " gives "color =
// red". Bytes outside A-Z pass through unchanged, which leaves UTF-8 sequences whole.
std::string LowerTrim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    std::string out;
    out.reserve(e - b);
    for (size_t i = b; i < e; ++i) out += Lower(s[i]);
    return out;
}

// The value 0 to 15, or -1 for anything else; ParseColor rejects the whole colour on a -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct NamedColor {
    const char* Name;
    unsigned Rgba;
};
// The names must be lower case, because ParseColor compares them with lowered text.
constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000FFu},   {"white", 0xFFFFFFFFu}, {"red", 0xFF0000FFu},   {"green", 0x00FF00FFu},
    {"blue", 0x0000FFFFu},    {"yellow", 0xFFFF00FFu}, {"orange", 0xFF8000FFu}, {"purple", 0xA020F0FFu},
    {"grey", 0x808080FFu},    {"gray", 0x808080FFu},  {"cyan", 0x00FFFFFFu},  {"magenta", 0xFF00FFFFu},
    {"brown", 0xA52A2AFFu},
};

// None also covers a '<' that opens no known tag; ParseRichText then keeps it as plain text.
enum class TagKind { None, BoldOn, BoldOff, ColorPush, ColorPop };

// Reads the tag starting at rich[i] == '<'. On success `end` is one past its '>'.
TagKind ReadTag(const std::string& rich, size_t i, size_t& end, Color& color)
{
    // Stopping at a second '<' keeps a stray one from swallowing a real tag: in "1 < 2 <b>" the
    // first '<' gives None and the later <b> is still read.
    size_t j = i + 1;
    while (j < rich.size() && rich[j] != '>' && rich[j] != '<') ++j;
    if (j >= rich.size() || rich[j] != '>') return TagKind::None;
    const std::string body = rich.substr(i + 1, j - i - 1);
    const std::string lower = LowerTrim(body);
    // Set before the kind is known, so it means something to the caller just when the result is
    // not None.
    end = j + 1;
    if (lower == "b") return TagKind::BoldOn;
    if (lower == "/b") return TagKind::BoldOff;
    if (lower == "/color") return TagKind::ColorPop;
    if (lower.compare(0, 5, "color") == 0) {
        size_t k = 5;
        while (k < lower.size() && lower[k] == ' ') ++k;
        // Turns away longer words that merely start the same way: "colorful=red" has an 'f' at
        // index 5, not '='.
        if (k >= lower.size() || lower[k] != '=') return TagKind::None;
        // The value from the original text (trimmed, unquoted).
        const size_t eq = body.find('=');
        // The find cannot fail: an '=' was just seen in the lowered copy, which holds the same
        // characters.
        std::string value = body.substr(eq + 1);
        size_t b = 0, e = value.size();
        while (b < e && value[b] == ' ') ++b;
        while (e > b && value[e - 1] == ' ') --e;
        value = value.substr(b, e - b);
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        // A value that is no colour falls through to None, so the tag stays visible in the text.
        if (ParseColor(value, color)) return TagKind::ColorPush;
    }
    return TagKind::None;
}

} // namespace

// Reads '#' with 3, 4, 6 or 8 hex digits, or one of the names above. On false, out is left
// untouched.
bool ParseColor(const std::string& value, Color& out)
{
    if (value.empty()) return false;
    if (value[0] == '#') {
        const size_t n = value.size() - 1;
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        int d[8];
        for (size_t i = 0; i < n; ++i)
            if ((d[i] = HexDigit(value[i + 1])) < 0) return false;
        // Alpha starts opaque and is replaced only by the forms that carry a fourth component.
        unsigned c[4] = {0, 0, 0, 255};
        if (n <= 4) {
            // A single digit stands for itself doubled, and 17 times the digit does that: in
            // "#f80" the 8 becomes 136, which is 0x88, so the colour is 255, 136, 0.
            for (size_t i = 0; i < n; ++i) c[i] = static_cast<unsigned>(d[i] * 17);
        } else {
            for (size_t i = 0; i < n / 2; ++i) c[i] = static_cast<unsigned>(d[2 * i] * 16 + d[2 * i + 1]);
        }
        out = Color(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f);
        return true;
    }
    const std::string name = LowerTrim(value);
    for (const NamedColor& nc : kNamedColors) {
        if (name == nc.Name) {
            out = Color::Hex(nc.Rgba);
            return true;
        }
    }
    return false;
}

// Colours nest on a stack, while bold is one flag: a single </b> returns to the caller's bold
// however many <b> came before. With red around "a", blue around "b" inside it, then "c", the
// spans are red, blue and red again, and text after the last </color> has the base colour.
std::vector<TextSpan> ParseRichText(const std::string& rich, bool bold, Color base)
{
    std::vector<TextSpan> spans;
    std::vector<Color> colors;
    bool curBold = bold;
    std::string text;
    // Closes the text collected so far under the current look. Text equal in look to the last span
    // is joined to it, so "a<b></b>b" gives one span "ab".
    auto flush = [&] {
        if (text.empty()) return;
        const bool tagged = !colors.empty();
        const Color col = tagged ? colors.back() : base;
        if (!spans.empty() && spans.back().Bold == curBold && spans.back().Tagged == tagged &&
            spans.back().Col == col) {
            spans.back().Text += text;
        } else {
            spans.push_back(TextSpan{text, curBold, tagged, col});
        }
        text.clear();
    };
    for (size_t i = 0; i < rich.size();) {
        if (rich[i] == '<') {
            size_t end = i;
            Color c;
            const TagKind kind = ReadTag(rich, i, end, c);
            if (kind != TagKind::None) {
                // Must come before the switch: the collected text belongs to the look that held
                // before this tag.
                flush();
                switch (kind) {
                case TagKind::BoldOn: curBold = true; break;
                case TagKind::BoldOff: curBold = bold; break;
                case TagKind::ColorPush: colors.push_back(c); break;
                case TagKind::ColorPop:
                    // A </color> with nothing open is swallowed without effect.
                    if (!colors.empty()) colors.pop_back();
                    break;
                case TagKind::None: break;
                }
                i = end;
                continue;
            }
        }
        text += rich[i++];
    }
    flush();
    return spans;
}

// Removes just the tags ParseRichText recognises; an unknown one such as "<i>" stays in the
// result.
std::string StripTags(const std::string& rich)
{
    std::string out;
    for (const TextSpan& s : ParseRichText(rich)) out += s.Text;
    return out;
}

// Built from the placed runs, so spaces dropped at a wrap or at the end of a line are missing from
// it.
std::string TextLine::Visible() const
{
    std::string out;
    for (const TextRun& r : Runs) out += r.Text;
    return out;
}

// =============================================================================================
// Fonts

namespace {

// Data must outlive every font opened from it and must not change meanwhile, because the fonts
// read from this memory without a copy. Ok has a meaning once Tried is set.
struct FontFile {
    std::string Path;
    std::string Data;
    bool Tried = false;
    bool Ok = false;
};
struct FontSlot {
    int Key;
    TTF_Font* Font;
    long LastUse;
};
// Files[0] is the regular face and Files[1] the bold one. Clock goes up by one per Fonts::Get and
// stamps LastUse, which orders the slots for closing. The destructor's body runs before Files is
// destroyed, so the fonts close while their bytes still exist.
struct FontState {
    bool Explicit = false;
    FontFile Files[2];
    std::vector<FontSlot> Slots;
    long Clock = 0;
    ~FontState()
    {
        // At exit, so leak checkers see every font closed.
        if (TTF_WasInit() > 0)
            for (FontSlot& slot : Slots) TTF_CloseFont(slot.Font);
    }
};
// A font opens from memory in a fraction of a millisecond, but each open size holds its own glyph
// images and shaping tables (over a hundred kilobytes for the big ones); 32 of them were some four
// megabytes of a fight's peak. The sizes a screen shows at rest fit in a few, and a size a tween
// passes through is opened once for the text made at it. Eight was too few: a fight's layout
// measures its texts at more sizes than that every frame, and reopening them cost a headless bot
// run some 15 % of its CPU; sixteen keeps them open for about 1 MiB more.
constexpr size_t kMaxOpenFonts = 16;

FontState& Fs()
{
    static FontState state;
    return state;
}

} // namespace

void Fonts::SetFiles(const std::string& regularPath, const std::string& boldPath)
{
    // The open fonts have to close first, since replacing Files frees the bytes they read from.
    Clear();
    FontState& s = Fs();
    s.Explicit = true;
    s.Files[0] = FontFile{regularPath, {}, false, false};
    s.Files[1] = FontFile{boldPath, {}, false, false};
}

// The font stays owned by the slots, so callers must not close it or keep it for long: later calls
// may close it to make room, and Clear closes it. Asking for regular and then bold is fine, as the
// first was stamped a moment ago and is not the oldest of sixteen.
TTF_Font* Fonts::Get(bool bold, int pixels)
{
    FontState& s = Fs();
    pixels = std::clamp(pixels, 1, 2000);
    // Sizes end at 2000, well below bit 16, so the bold bit cannot collide with them: bold 24 is
    // 65536 + 24 = 65560.
    const int key = (bold ? 1 << 16 : 0) | pixels;
    ++s.Clock;
    for (FontSlot& slot : s.Slots) {
        if (slot.Key == key) {
            slot.LastUse = s.Clock;
            return slot.Font;
        }
    }
    FontFile& file = s.Files[bold ? 1 : 0];
    if (!file.Tried) {
        // Set before reading, so a missing file is tried and logged once, not on every text.
        file.Tried = true;
        if (!s.Explicit) file.Path = Assets::Path(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
        file.Ok = Assets::ReadFile(file.Path, file.Data) && !file.Data.empty();
        if (!file.Ok) Log::Error("Cannot read font " + file.Path);
    }
    if (!file.Ok || !SdlLibraries::InitTtf()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(file.Data.data(), static_cast<int>(file.Data.size()));
    // The 1 hands rw over to SDL_ttf, which closes it with the font, or at once when opening
    // fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (!font) {
        Log::Error("Cannot open font " + file.Path + ": " + TTF_GetError());
        return nullptr;
    }
    // Room is made after the new font has opened, so a failed open does not cost one that works.
    if (s.Slots.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(s.Slots.begin(), s.Slots.end(),
                                       [](const FontSlot& a, const FontSlot& b) { return a.LastUse < b.LastUse; });
        TTF_CloseFont(oldest->Font);
        s.Slots.erase(oldest);
    }
    s.Slots.push_back(FontSlot{key, font, s.Clock});
    return font;
}

// Closes the fonts but keeps the file bytes, so the next Get opens them again without reading the
// files. Font pointers handed out earlier are invalid afterwards.
void Fonts::Clear()
{
    FontState& s = Fs();
    if (TTF_WasInit() > 0)
        for (FontSlot& slot : s.Slots) TTF_CloseFont(slot.Font);
    s.Slots.clear();
}

// =============================================================================================
// Layout

namespace {

// A byte range, End excluded, in the text of spans[Span]. It copies nothing, so the spans must
// stay unchanged while pieces are in use.
struct Piece {
    int Span;
    size_t Begin, End;
};
enum class TokKind { Word, Space, Newline };
// A Word can have several pieces, a Space has exactly one and a Newline has none.
struct Token {
    TokKind Kind;
    std::vector<Piece> Pieces;
};

std::vector<Token> Tokenize(const std::vector<TextSpan>& spans)
{
    std::vector<Token> toks;
    // True only while the last token is a Word. Each push of another kind clears it, because the
    // word branch adds to toks.back() on its strength.
    bool wordOpen = false;
    for (int s = 0; s < static_cast<int>(spans.size()); ++s) {
        const std::string& t = spans[static_cast<size_t>(s)].Text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                toks.push_back(Token{TokKind::Newline, {}});
                wordOpen = false;
                ++i;
            } else if (t[i] == ' ') {
                size_t j = i;
                while (j < t.size() && t[j] == ' ') ++j;
                toks.push_back(Token{TokKind::Space, {Piece{s, i, j}}});
                wordOpen = false;
                i = j;
            } else {
                size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
                // A word goes on across a tag ("<b>8</b>x" is one word).
                if (wordOpen) toks.back().Pieces.push_back(Piece{s, i, j});
                else toks.push_back(Token{TokKind::Word, {Piece{s, i, j}}});
                wordOpen = true;
                i = j;
            }
        }
    }
    return toks;
}

// A stray continuation byte or an invalid lead counts as 1, so the splitting loop in LayoutAt
// moves forward on any input.
size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Measures pieces to decide where lines break. Scratch is reused between calls to spare an
// allocation per piece, and text that SDL_ttf fails to measure counts as width 0.
struct Measurer {
    const std::vector<TextSpan>& Spans;
    TTF_Font* Regular;
    TTF_Font* Bold;
    std::string Scratch;

    TTF_Font* FontOf(int span) const { return Spans[static_cast<size_t>(span)].Bold ? Bold : Regular; }
    float Width(TTF_Font* font, const std::string& s)
    {
        if (s.empty()) return 0.f;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.f;
        return static_cast<float>(w);
    }
    float Width(const Piece& p)
    {
        Scratch.assign(Spans[static_cast<size_t>(p.Span)].Text, p.Begin, p.End - p.Begin);
        return Width(FontOf(p.Span), Scratch);
    }
    float Width(const std::vector<Piece>& ps)
    {
        float w = 0.f;
        for (const Piece& p : ps) w += Width(p);
        return w;
    }
};

void AppendPiece(std::vector<Piece>& line, const Piece& p)
{
    // A piece that continues the last one extends it, so a word split by character ends up as one
    // stretch per line rather than one per letter.
    if (!line.empty() && line.back().Span == p.Span && line.back().End == p.Begin) line.back().End = p.End;
    else line.push_back(p);
}

TextLayout LayoutAt(const std::vector<TextSpan>& spans, const std::vector<Token>& toks, const TextStyle& style,
                    Vec2 box, int px)
{
    // Without both fonts, or with no tokens, the layout returns with no lines; just the size and
    // the tag flag have been set by then.
    TextLayout out;
    out.FontSize = px;
    for (const TextSpan& s : spans) out.HasTaggedColor = out.HasTaggedColor || s.Tagged;
    TTF_Font* regular = Fonts::Get(false, px);
    TTF_Font* bold = Fonts::Get(true, px);
    if (!regular || !bold || toks.empty()) return out;

    Measurer m{spans, regular, bold, {}};
    // A box width of 0 or less means no limit, even with Wrap on; line breaks then come from
    // newlines alone.
    const bool bounded = style.Wrap && box.x > 0.f;
    const float limit = box.x + 0.01f;

    std::vector<std::vector<Piece>> lines(1);
    float lineW = 0.f;
    bool lineHasWord = false;
    // Spaces wait here until the next word shows whether it shares their line. With a box of 100,
    // a line at 60, a space of 5 and a word of 40, the sum 105 is too wide: the space is dropped
    // and the word starts the next line at 0.
    std::vector<Piece> pending;
    float pendingW = 0.f;
    auto newLine = [&] {
        lines.emplace_back();
        lineW = 0.f;
        lineHasWord = false;
        pending.clear();
        pendingW = 0.f;
    };
    auto place = [&](const std::vector<Piece>& ps, float w) {
        for (const Piece& p : ps) AppendPiece(lines.back(), p);
        lineW += w;
    };

    for (const Token& tok : toks) {
        if (tok.Kind == TokKind::Newline) {
            newLine(); // spaces at the end of a line are dropped
            continue;
        }
        if (tok.Kind == TokKind::Space) {
            pending.push_back(tok.Pieces[0]);
            pendingW += m.Width(tok.Pieces[0]);
            continue;
        }
        const float ww = m.Width(tok.Pieces);
        if (!bounded || lineW + pendingW + ww <= limit) {
            place(pending, pendingW);
            place(tok.Pieces, ww);
            pending.clear();
            pendingW = 0.f;
            lineHasWord = true;
            continue;
        }
        // A line without a word is reused, otherwise an oversized first word would leave an empty
        // line above it.
        if (lineHasWord) newLine();
        pending.clear(); // spaces at a wrap, or leading spaces that would push the word out
        pendingW = 0.f;
        if (ww <= limit) {
            place(tok.Pieces, ww);
            lineHasWord = true;
            continue;
        }
        // A word wider than the box: split it between characters.
        out.BrokeWord = true;
        for (const Piece& p : tok.Pieces) {
            const std::string& t = spans[static_cast<size_t>(p.Span)].Text;
            for (size_t i = p.Begin; i < p.End;) {
                // The min keeps a cut-off UTF-8 sequence from reaching beyond its piece.
                const size_t n = std::min(Utf8Length(static_cast<unsigned char>(t[i])), p.End - i);
                const Piece ch{p.Span, i, i + n};
                const float cw = m.Width(ch);
                // Each line takes at least one character, even one wider than the box. The last
                // part leaves lineW as it is, so a following word may still join that line.
                if (lineHasWord && lineW + cw > limit) newLine();
                AppendPiece(lines.back(), ch);
                lineW += cw;
                lineHasWord = true;
                i += n;
            }
        }
    }

    // Both measures come from the regular font, so lines with bold text keep the same spacing as
    // the others.
    const float skip = static_cast<float>(TTF_FontLineSkip(regular)) * style.LineSpacing;
    const float height = static_cast<float>(TTF_FontHeight(regular));
    float maxW = 0.f;
    out.Lines.reserve(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        TextLine line;
        line.Y = static_cast<float>(li) * skip;
        line.Height = height;
        for (const Piece& p : lines[li]) {
            const TextSpan& s = spans[static_cast<size_t>(p.Span)];
            if (!line.Runs.empty() && line.Runs.back().Bold == s.Bold && line.Runs.back().Tagged == s.Tagged &&
                line.Runs.back().Col == s.Col) {
                line.Runs.back().Text.append(s.Text, p.Begin, p.End - p.Begin);
            } else {
                line.Runs.push_back(TextRun{s.Text.substr(p.Begin, p.End - p.Begin), s.Bold, s.Tagged, s.Col, 0.f, 0.f});
            }
        }
        float x = 0.f;
        for (TextRun& r : line.Runs) {
            r.X = x;
            // Measured again as a whole run, since kerning can make joined text differ from the
            // sum of its pieces. X is relative to the line until the alignment below adds line.X.
            r.Width = m.Width(r.Bold ? bold : regular, r.Text);
            x += r.Width;
        }
        line.Width = x;
        maxW = std::max(maxW, x);
        out.Lines.push_back(std::move(line));
    }

    // The last line adds its height, not a full skip: three lines with skip 20 and height 24 take
    // 2 * 20 + 24 = 64.
    const float totalH = static_cast<float>(out.Lines.size() - 1) * skip + height;
    // Without a box size the text itself is the reference, so a line of 50 centred under one of 80
    // starts at 15.
    const float refW = box.x > 0.f ? box.x : maxW;
    const float refH = box.y > 0.f ? box.y : totalH;
    float y0 = 0.f;
    // Text taller than the box gives a negative start and sticks out evenly: 64 in a box of 40
    // starts at -12.
    if (style.Vertical == VAlign::Middle) y0 = (refH - totalH) * 0.5f;
    else if (style.Vertical == VAlign::Bottom) y0 = refH - totalH;
    float minX = 0.f, maxX = 0.f;
    for (size_t i = 0; i < out.Lines.size(); ++i) {
        TextLine& line = out.Lines[i];
        if (style.Horizontal == HAlign::Center) line.X = (refW - line.Width) * 0.5f;
        else if (style.Horizontal == HAlign::Right) line.X = refW - line.Width;
        line.Y += y0;
        for (TextRun& r : line.Runs) r.X += line.X;
        if (i == 0 || line.X < minX) minX = line.X;
        if (i == 0 || line.X + line.Width > maxX) maxX = line.X + line.Width;
    }
    out.Extent = PixelRect(minX, y0, maxX - minX, totalH);
    // A broken word never counts as fitting, which makes auto-sizing choose a smaller size before
    // it splits words. The width test matters for text without Wrap, whose lines may run past the
    // box.
    out.Fits = !out.BrokeWord && (box.y <= 0.f || totalH <= box.y + 0.5f) && (box.x <= 0.f || maxW <= box.x + 0.5f);
    return out;
}

} // namespace

TextLayout LayoutText(const std::string& rich, const TextStyle& style, Vec2 box)
{
    std::vector<TextSpan> spans = ParseRichText(rich, style.Bold, style.BaseColor);
    // Has to happen before Tokenize, whose pieces are byte offsets into these texts.
    for (TextSpan& s : spans) {
        // Tabs show as a space; carriage returns of Windows line ends vanish.
        s.Text.erase(std::remove(s.Text.begin(), s.Text.end(), '\r'), s.Text.end());
        std::replace(s.Text.begin(), s.Text.end(), '\t', ' ');
    }
    const std::vector<Token> toks = Tokenize(spans);
    if (!style.AutoSize) {
        const int px = std::max(1, static_cast<int>(std::lround(style.FontSize)));
        return LayoutAt(spans, toks, style, box, px);
    }
    // The small margins absorb float noise: a minimum of 12.0001 still gives 12 instead of 13.
    int lo = std::max(1, static_cast<int>(std::ceil(style.MinSize - 1e-3f)));
    int hi = std::max(lo, static_cast<int>(std::floor(style.MaxSize + 1e-3f)));
    // Largest size that fits; the smallest when none does.
    TextLayout best;
    bool found = false;
    const int minSize = lo;
    // A binary search, which relies on smaller sizes fitting whenever a larger one does. From 10
    // to 20 with 16 as the largest fit, it tries 15, 18, 16 and 17, four layouts instead of
    // eleven.
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        TextLayout l = LayoutAt(spans, toks, style, box, mid);
        if (l.Fits) {
            best = std::move(l);
            found = true;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // When nothing fits, the smallest size is laid out and may overflow the box.
    return found ? best : LayoutAt(spans, toks, style, box, minSize);
}

// =============================================================================================
// TextCache

namespace {

// Texts without a texture add nothing to the byte count, so the number of entries needs its own
// bound.
constexpr size_t kMaxTextEntries = 4096;

// Mixes in one byte at a time, so the order of the fields is part of the key. Different texts can
// still meet in one hash, which is why TextCache::Get compares the whole key after a hit.
struct Hasher {
    std::uint64_t H = 1469598103934665603ull;
    void Bytes(const void* p, size_t n)
    {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            H ^= b[i];
            H *= 1099511628211ull;
        }
    }
    void F(float v) { Bytes(&v, sizeof v); }
    void I(int v) { Bytes(&v, sizeof v); }
};

bool MayHaveColorTag(const std::string& s)
{
    for (size_t i = s.find('<'); i != std::string::npos; i = s.find('<', i + 1)) {
        static const char kTag[] = "color";
        size_t k = 0;
        while (k < 5 && i + 1 + k < s.size() && Lower(s[i + 1 + k]) == kTag[k]) ++k;
        if (k == 5) return true;
    }
    return false;
}

// Straight-alpha "over" of a glyph run onto the text surface (both ARGB8888). Runs only touch at
// their antialiased edges, but a plain copy would cut those edges off.
void Composite(SDL_Surface* src, SDL_Surface* dst, int ox, int oy, float alphaMul)
{
    // Scaled to 256 so that the shift by 8 keeps full alpha exact: 255 * 256 >> 8 is 255, where a
    // factor of 255 would give 254.
    const int a = static_cast<int>(std::lround(Clamp01(alphaMul) * 256.f));
    for (int y = 0; y < src->h; ++y) {
        const int dy = oy + y;
        if (dy < 0 || dy >= dst->h) continue;
        const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint32 sp = s[x];
            const Uint32 sa = ((sp >> 24) * static_cast<Uint32>(a)) >> 8;
            if (sa == 0) continue;
            const Uint32 dp = d[dx];
            const Uint32 da = dp >> 24;
            // Nothing lies beneath, or nothing would show through, so the pixel is copied. Past
            // this point oa is at least sa, which is above 0, so the division is defined.
            if (da == 0 || sa == 255) {
                d[dx] = (sa << 24) | (sp & 0xFFFFFFu);
                continue;
            }
            // The weight of what shows through. Half-covered white (sa 128) over opaque black
            // gives dw 127, oa 255 and a channel of 255 * 128 / 255 = 128.
            const Uint32 dw = da * (255 - sa) / 255;
            const Uint32 oa = sa + dw;
            auto ch = [&](int shift) {
                const Uint32 sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                return ((sc * sa + dc * dw) / oa) << shift;
            };
            d[dx] = (oa << 24) | ch(16) | ch(8) | ch(0);
        }
    }
}

} // namespace

TextCache::TextCache(RenderDevice& device) : _device(device) {}
TextCache::~TextCache() { Clear(); }

TexturePtr TextCache::Rasterise(const TextLayout& layout)
{
    // The surface starts at the whole pixel at or before the extent. Get computes Bounds with the
    // same floor, and the two must agree or the text shifts when drawn.
    const float ox = std::floor(layout.Extent.X), oy = std::floor(layout.Extent.Y);
    // At least one pixel, and at most 4096 a side; Composite skips whatever falls outside.
    const int w = std::clamp(static_cast<int>(std::ceil(layout.Extent.Right() - ox)), 1, 4096);
    const int h = std::clamp(static_cast<int>(std::ceil(layout.Extent.Bottom() - oy)), 1, 4096);
    TTF_Font* regular = Fonts::Get(false, layout.FontSize);
    TTF_Font* bold = Fonts::Get(true, layout.FontSize);
    if (!regular || !bold) return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return nullptr;
    SDL_FillRect(target, nullptr, 0);
    const bool white = !layout.HasTaggedColor; // coloured when drawn instead
    const int ascent = TTF_FontAscent(regular);
    for (const TextLine& line : layout.Lines) {
        for (const TextRun& run : line.Runs) {
            if (run.Text.empty()) continue;
            TTF_Font* font = run.Bold ? bold : regular;
            SDL_Color c{255, 255, 255, 255};
            // One coloured tag bakes in the colours of all runs, untagged ones included, because a
            // single tint could not colour them separately.
            if (!white) {
                c.r = static_cast<Uint8>(std::lround(Clamp01(run.Col.r) * 255.f));
                c.g = static_cast<Uint8>(std::lround(Clamp01(run.Col.g) * 255.f));
                c.b = static_cast<Uint8>(std::lround(Clamp01(run.Col.b) * 255.f));
            }
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.Text.c_str(), c);
            if (!glyphs) continue;
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* conv = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(glyphs);
                glyphs = conv;
                if (!glyphs) continue;
            }
            const int x = static_cast<int>(std::lround(run.X - ox));
            // The difference in ascent puts both fonts on one baseline: with 19 for regular and 20
            // for bold, the bold run starts one pixel higher.
            const int y = static_cast<int>(std::lround(line.Y - oy)) + (ascent - TTF_FontAscent(font));
            // Only a tag's alpha is baked in. The base alpha arrives later through Tint and would
            // otherwise count twice; a tag at 0.5 under a base of 0.5 shows at 0.25.
            Composite(glyphs, target, x, y, run.Tagged && !white ? run.Col.a : 1.f);
            SDL_FreeSurface(glyphs);
        }
    }
    TexturePtr tex = _device.CreatePicture(target);
    SDL_FreeSurface(target);
    return tex;
}

// The result lives in the cache entry. Texts used this frame are not evicted by later calls, but a
// hit rewrites Tint, so the same text asked for in another colour changes what an earlier pointer
// shows: use Tint before the next call. Null means that drawing is off.
const RenderedText* TextCache::Get(const std::string& rich, const TextStyle& style, Vec2 box)
{
    if (!_device.DrawingEnabled()) return nullptr;
    // Alpha never changes the texture; the base colour does only under colour tags.
    TextStyle keyStyle = style;
    const bool colourKeyed = MayHaveColorTag(rich);
    keyStyle.BaseColor = colourKeyed ? style.BaseColor.WithAlpha(1.f) : Color::White();
    Hasher h;
    h.Bytes(rich.data(), rich.size());
    h.F(keyStyle.FontSize);
    // The three flags take bits 0 to 2 and the alignments start at bits 4 and 8, so they do not
    // overlap.
    h.I((keyStyle.Bold ? 1 : 0) | (keyStyle.Wrap ? 2 : 0) | (keyStyle.AutoSize ? 4 : 0) |
        (static_cast<int>(keyStyle.Horizontal) << 4) | (static_cast<int>(keyStyle.Vertical) << 8));
    h.F(keyStyle.BaseColor.r);
    h.F(keyStyle.BaseColor.g);
    h.F(keyStyle.BaseColor.b);
    h.F(keyStyle.MinSize);
    h.F(keyStyle.MaxSize);
    h.F(keyStyle.LineSpacing);
    h.F(box.x);
    h.F(box.y);
    const long frame = _device.FrameNumber();
    auto tintFor = [&](const TextLayout& l) {
        return l.HasTaggedColor ? Color(1.f, 1.f, 1.f, style.BaseColor.a) : style.BaseColor;
    };

    Entry* entry = nullptr;
    auto found = _entries.find(h.H);
    if (found != _entries.end()) {
        auto it = found->second;
        it->LastFrame = frame;
        // Splicing moves the node without invalidating iterators, so the one stored in _entries
        // still points to it.
        if (it != _lru.begin()) _lru.splice(_lru.begin(), _lru, it);
        if (it->Text == rich && it->Style == keyStyle && it->Box == box) {
            it->Result.Tint = tintFor(it->Result.Layout);
            return &it->Result;
        }
        // Same hash, different text: reuse the slot. Its old texture may have been handed out
        // during this frame, so it lives until the frame ends.
        entry = &*it;
        _bytes -= entry->Owner ? entry->Owner->Bytes() : 0;
        _owned.push_back(std::move(entry->Owner));
    } else {
        _lru.push_front(Entry{h.H, {}, {}, {}, {}, nullptr, frame});
        _entries.emplace(h.H, _lru.begin());
        entry = &_lru.front();
    }

    // Noted so that EndFrame can drop the text early if the next frame does not ask for it.
    _madeThisFrame.push_back(h.H);
    entry->Text = rich;
    entry->Style = keyStyle;
    entry->Box = box;
    entry->Result = RenderedText{};
    entry->Result.Layout = LayoutText(rich, style, box);
    const TextLayout& layout = entry->Result.Layout;
    // Text without width gets no texture, but its layout is cached all the same, so asking again
    // costs no new layout.
    bool visible = false;
    for (const TextLine& l : layout.Lines) visible = visible || l.Width > 0.f;
    if (visible) {
        entry->Owner = Rasterise(layout);
        ++_renders;
    }
    if (entry->Owner) {
        _bytes += entry->Owner->Bytes();
        entry->Result.Tex = entry->Owner.get();
        entry->Result.Bounds = PixelRect(std::floor(layout.Extent.X), std::floor(layout.Extent.Y),
                                         static_cast<float>(entry->Owner->Width()),
                                         static_cast<float>(entry->Owner->Height()));
    } else {
        entry->Result.Bounds = layout.Extent;
    }
    entry->Result.Tint = tintFor(layout);
    // The new entry carries the current frame number, so this cannot remove the one about to be
    // returned.
    Evict(frame);
    return &entry->Result;
}

// False when there is no texture to draw; otherwise the device's own answer. The alpha is applied
// to the quad's copy of the tint, leaving the cached one alone.
bool TextCache::Draw(const std::string& rich, const TextStyle& style, const PixelRect& box, float alpha,
                     const PixelRect* clip)
{
    const RenderedText* text = Get(rich, style, {box.W, box.H});
    if (!text || !text->Tex) return false;
    DrawQuad q;
    // Whole pixels keep the glyphs as crisp as they were rasterised.
    q.Dest = PixelRect(std::round(box.X + text->Bounds.X), std::round(box.Y + text->Bounds.Y), text->Bounds.W,
                       text->Bounds.H);
    q.Tint = text->Tint;
    q.Tint.a *= alpha;
    if (clip) {
        q.HasClip = true;
        q.Clip = *clip;
    }
    return _device.DrawTexture(*text->Tex, q);
}

void TextCache::Evict(long keepFrame)
{
    // The back is the least recently used, so the loop can stop at the first entry used in
    // keepFrame or later. A frame that needs more than the budget therefore goes over it rather
    // than losing its own textures.
    while (!_lru.empty() && (_bytes > _budget || _entries.size() > kMaxTextEntries) &&
           _lru.back().LastFrame < keepFrame) {
        Entry& e = _lru.back();
        if (e.Owner) _bytes -= e.Owner->Bytes();
        _entries.erase(e.Hash);
        _lru.pop_back();
    }
}

// Drops one-frame texts such as running counters without waiting for the budget. A text made in
// frame 10 is listed by EndFrame(10); at EndFrame(11) it goes if its last use is still 10, and
// stays if frame 11 used it, after which just the general limits apply. The number must be counted
// as Get counts it.
void TextCache::EndFrame(long frame)
{
    _owned.clear();
    for (std::uint64_t hash : _madeLastFrame) {
        auto found = _entries.find(hash);
        // The entry may be gone already, through Evict or DropUnusedSince, so a missing hash is
        // normal.
        if (found == _entries.end() || found->second->LastFrame >= frame) continue;
        if (found->second->Owner) _bytes -= found->second->Owner->Bytes();
        _lru.erase(found->second);
        _entries.erase(found);
    }
    _madeLastFrame.swap(_madeThisFrame);
    _madeThisFrame.clear();
    Evict(frame);
}

// Removes entries last used before the given frame, whatever the budget says. It walks the whole
// list and takes the next position from erase, as the removed iterator is no longer valid.
void TextCache::DropUnusedSince(long frame)
{
    for (auto it = _lru.begin(); it != _lru.end();) {
        if (it->LastFrame >= frame) {
            ++it;
            continue;
        }
        if (it->Owner) _bytes -= it->Owner->Bytes();
        _entries.erase(it->Hash);
        it = _lru.erase(it);
    }
}

// Empties both frame lists along with the entries, so EndFrame has no old hashes to follow.
// Results handed out by Get are invalid afterwards.
void TextCache::Clear()
{
    _madeThisFrame.clear();
    _madeLastFrame.clear();
    _entries.clear();
    _lru.clear();
    _owned.clear();
    _bytes = 0;
}

} // namespace engine
