#include "engine/render/ChangedRegions.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

float Area(const PixelRect& r) { return r.W * r.H; }

PixelRect Union(const PixelRect& a, const PixelRect& b)
{
    const float x0 = std::fmin(a.X, b.X), y0 = std::fmin(a.Y, b.Y);
    return {x0, y0, std::fmax(a.Right(), b.Right()) - x0, std::fmax(a.Bottom(), b.Bottom()) - y0};
}

bool Holds(const PixelRect& outer, const PixelRect& inner)
{
    return inner.X >= outer.X && inner.Y >= outer.Y && inner.Right() <= outer.Right() && inner.Bottom() <= outer.Bottom();
}

// Out to whole pixels, within the screen.
PixelRect Snap(const PixelRect& r, const PixelRect& screen)
{
    const float x0 = std::floor(r.X), y0 = std::floor(r.Y);
    return PixelRect(x0, y0, std::ceil(r.Right()) - x0, std::ceil(r.Bottom()) - y0).Intersect(screen);
}

// Which pieces of `now` and of `before` stay as they were: matched by key, first with first, and
// of the matches the longest run that keeps its order (a piece that moved in front of or behind
// another changes the pixels where they overlap, although both kept their keys).
void KeptPieces(const std::vector<ShownPiece>& before, const std::vector<ShownPiece>& now, std::vector<char>& keptBefore,
                std::vector<char>& keptNow)
{
    std::unordered_map<std::uint64_t, std::vector<int>> byKey;
    for (int j = static_cast<int>(before.size()) - 1; j >= 0; --j) byKey[before[static_cast<size_t>(j)].key].push_back(j);
    struct Match {
        int now, before;
    };
    std::vector<Match> matches;
    for (int i = 0; i < static_cast<int>(now.size()); ++i) {
        auto found = byKey.find(now[static_cast<size_t>(i)].key);
        if (found == byKey.end() || found->second.empty()) continue;
        matches.push_back({i, found->second.back()});
        found->second.pop_back();
    }
    // The longest increasing run of `before` indices, in the order of `now`.
    std::vector<int> tails, previous(matches.size(), -1);
    for (int k = 0; k < static_cast<int>(matches.size()); ++k) {
        auto at = std::lower_bound(tails.begin(), tails.end(), matches[static_cast<size_t>(k)].before,
                                   [&](int t, int b) { return matches[static_cast<size_t>(t)].before < b; });
        if (at != tails.begin()) previous[static_cast<size_t>(k)] = *(at - 1);
        if (at == tails.end()) tails.push_back(k);
        else *at = k;
    }
    keptBefore.assign(before.size(), 0);
    keptNow.assign(now.size(), 0);
    for (int k = tails.empty() ? -1 : tails.back(); k >= 0; k = previous[static_cast<size_t>(k)]) {
        keptNow[static_cast<size_t>(matches[static_cast<size_t>(k)].now)] = 1;
        keptBefore[static_cast<size_t>(matches[static_cast<size_t>(k)].before)] = 1;
    }
}

// Two rectangles are drawn as one where that costs little more than both: each rectangle has a
// cost of its own (every piece it touches is drawn again, a turned one whole).
bool WorthJoining(const PixelRect& a, const PixelRect& b)
{
    const float grown = 8.f;
    const PixelRect near(a.X - grown, a.Y - grown, a.W + 2 * grown, a.H + 2 * grown);
    return near.Overlaps(b) || Area(Union(a, b)) <= 1.25f * (Area(a) + Area(b));
}

constexpr size_t MaxRegions = 8;

} // namespace

std::vector<PixelRect> ChangedRegions(const std::vector<ShownPiece>& before, const std::vector<ShownPiece>& now,
                                      const PixelRect& screen)
{
    std::vector<char> keptBefore, keptNow;
    KeptPieces(before, now, keptBefore, keptNow);
    std::vector<PixelRect> regions;
    auto mark = [&](const ShownPiece& p) {
        const PixelRect r = Snap(p.box, screen);
        if (!r.Empty()) regions.push_back(r);
    };
    for (size_t j = 0; j < before.size(); ++j)
        if (!keptBefore[j]) mark(before[j]);
    for (size_t i = 0; i < now.size(); ++i)
        if (!keptNow[i]) mark(now[i]);
    if (regions.empty()) return regions;

    for (bool changed = true; changed;) {
        changed = false;
        for (PixelRect& r : regions)
            for (const ShownPiece& p : now) {
                if (p.cutExactly || !p.box.Overlaps(r)) continue;
                const PixelRect whole = Snap(p.box, screen);
                if (Holds(r, whole)) continue;
                r = Union(r, whole);
                changed = true;
            }
        for (size_t a = 0; a < regions.size(); ++a)
            for (size_t b = a + 1; b < regions.size();) {
                if (WorthJoining(regions[a], regions[b])) {
                    regions[a] = Union(regions[a], regions[b]);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(b));
                    changed = true;
                } else {
                    ++b;
                }
            }
        while (regions.size() > MaxRegions) {
            // The pair whose join adds the least.
            size_t ba = 0, bb = 1;
            float best = -1.f;
            for (size_t a = 0; a < regions.size(); ++a)
                for (size_t b = a + 1; b < regions.size(); ++b) {
                    const float added = Area(Union(regions[a], regions[b])) - Area(regions[a]) - Area(regions[b]);
                    if (best < 0.f || added < best) best = added, ba = a, bb = b;
                }
            regions[ba] = Union(regions[ba], regions[bb]);
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bb));
            changed = true;
        }
    }
    float area = 0.f;
    for (const PixelRect& r : regions) area += Area(r);
    if (area > 0.6f * Area(screen)) return {screen};
    return regions;
}

} // namespace engine
