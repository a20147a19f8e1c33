/*
 * Flattens the active objects of the loaded scenes into one back-to-front draw list plus the quads
 * that can take the pointer. Build lays out the canvases and only marks the list as due; the first
 * Settle or Current after it runs BuildList, so a frame nobody reads costs no walk. BuildList
 * sends Walk down each root, which collects keyed items for the world, for each overlay canvas and
 * for canvases above the overlays. These are sorted and handed to Emit in that order. The walk,
 * the sort and the list share one static Builder, so a build must finish before another starts.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
// Layer names from back to front: a name's position is the layer number items are sorted by.
std::vector<std::string>& Layers()
{
    static std::vector<std::string> l{"Default"};
    return l;
}
// Raised by each SortingLayers::Set, which makes the indices cached in SpriteRenderer::LayerIndex
// stale without visiting the renderers.
unsigned g_layerVersion = 1;

struct Keyed {
    int layer, order;
    DrawItem item;
    GameObject* pickObject; // raycast target, or nullptr
};

// Stands in for a Keyed while sorting; `index` is its place in Builder::world and so its place in
// the hierarchy walk.
struct SortKey {
    int layer, order, index;
};

struct Builder {
    std::vector<SortKey> order;
    DrawList list;
    std::vector<Keyed> world;
    struct OverlayItems {
        int order;
        long seq;
        std::vector<Keyed> items;
    };
    std::vector<OverlayItems> overlays;
    std::vector<Keyed> above; // world canvases drawn over every overlay
    Camera* cam = nullptr;
    Camera::Mapping map;
    long canvasSeq = 0;
};
Builder& B()
{
    static Builder b;
    return b;
}

// Corners under an overlay canvas stay as they are, and so do all corners when there is no camera.
// `cam` only tells whether to map: the mapping itself is the one BuildList stored for this build.
void ToScreen(Vec2 q[4], bool overlay, Camera* cam)
{
    if (overlay || !cam) return;
    const Camera::Mapping& m = B().map;
    for (int i = 0; i < 4; ++i) q[i] = m.Apply(q[i]);
}

// The quad is laid around the pivot in local units: a size of 2 × 4 with pivot (0.5, 0) runs from
// (-1, 0) to (1, 4). Corners go min-min, min-max, max-max, max-min, the order the fill code in
// AddGraphic counts on too. The item has no pick object, so a sprite never adds a pick entry.
void AddSprite(SpriteRenderer& sr, const Affine2D& m, Camera* cam, std::vector<Keyed>& out)
{
    if (!sr.sprite || sr.color.a <= 0.f) return;
    Vec2 size = sr.DrawnSize();
    Vec2 piv = sr.sprite->Pivot;
    Vec2 mn{-piv.x * size.x, -piv.y * size.y}, mx{(1 - piv.x) * size.x, (1 - piv.y) * size.y};
    Keyed k{sr.LayerIndex(), sr.sortingOrder, {}, nullptr};
    DrawItem& d = k.item;
    d.kind = DrawItem::Kind::Sprite;
    d.sprite = sr.sprite;
    d.color = sr.color;
    d.corners[0] = m.Apply({mn.x, mn.y});
    d.corners[1] = m.Apply({mn.x, mx.y});
    d.corners[2] = m.Apply({mx.x, mx.y});
    d.corners[3] = m.Apply({mx.x, mn.y});
    // A flip swaps the texture coordinates and leaves the corners alone, so their order holds.
    if (sr.flipX) std::swap(d.uvMin.x, d.uvMax.x);
    if (sr.flipY) std::swap(d.uvMin.y, d.uvMax.y);
    ToScreen(d.corners, false, cam);
    out.push_back(std::move(k));
}

// A picture drawn at its own proportions in the rectangle mn..mx: fitted inside it (the rectangle
// shrinks about its centre), or covering it (the picture's overflow is cut off through its UVs).
void KeepProportions(const Image& img, Vec2& mn, Vec2& mx, DrawItem& d)
{
    const Vec2 picture = img.sprite->SizePixels;
    const float w = mx.x - mn.x, h = mx.y - mn.y;
    // An empty picture or rectangle has no proportions and would divide by zero below; rectangle
    // and UVs then stay as they came.
    if (picture.x <= 0 || picture.y <= 0 || w <= 0 || h <= 0) return;
    const float aspect = picture.x / picture.y;
    if (img.cropToFill) {
        // Scaled to cover, the picture shows this share of itself across and down.
        const float scale = std::max(w / picture.x, h / picture.y);
        // A 200 × 100 picture covering 100 × 100 gets scale 1, fx 0.5 and fy 1, so its middle half
        // shows, u from 0.25 to 0.75.
        const float fx = w / (picture.x * scale), fy = h / (picture.y * scale);
        d.uvMin = {0.5f - 0.5f * fx, 0.5f - 0.5f * fy};
        d.uvMax = {0.5f + 0.5f * fx, 0.5f + 0.5f * fy};
        return;
    }
    const Vec2 c = (mn + mx) * 0.5f;
    Vec2 half{0.5f * w, 0.5f * h};
    // The rectangle is wider than the picture, so its height decides; otherwise its width does. A
    // 200 × 100 picture in 100 × 100 keeps the width and becomes 100 × 50.
    if (w / h > aspect)
        half.x = 0.5f * h * aspect;
    else
        half.y = 0.5f * w / aspect;
    mn = c - half;
    mx = c + half;
}

// Makes one item of an image or a label and appends it when it can be seen or picked. `groupAlpha`
// and `blocked` carry what the canvas groups on the way down have set.
void AddGraphic(Graphic& g, const Affine2D& m, float groupAlpha, bool blocked, bool overlay, Camera* cam, int layer,
                int order, std::vector<Keyed>& out)
{
    RectTransform* r = g.rect();
    if (!r) return;
    float alpha = g.color.a * groupAlpha;
    Keyed k{layer, order, {}, nullptr};
    DrawItem& d = k.item;
    Vec2 mn = r->LocalMin(), mx = r->LocalMax();
    auto* img = g.As<Image>();
    // Has to come before the corners are computed, as fitting moves mn and mx.
    if (img && img->sprite && (img->preserveAspect || img->cropToFill)) KeepProportions(*img, mn, mx, d);
    d.corners[0] = m.Apply({mn.x, mn.y});
    d.corners[1] = m.Apply({mn.x, mx.y});
    d.corners[2] = m.Apply({mx.x, mx.y});
    d.corners[3] = m.Apply({mx.x, mn.y});
    ToScreen(d.corners, overlay, cam);
    d.color = g.color.WithAlpha(alpha);
    // The tint goes into the item's colour but not into `alpha`: an item that only the tint makes
    // invisible is still appended, and Emit then leaves it out of the drawing.
    if (auto* b = g.gameObject()->GetComponent<Button>(); b && b->targetGraphic == &g) {
        Color t = b->CurrentTint();
        d.color = {d.color.r * t.r, d.color.g * t.g, d.color.b * t.b, d.color.a * t.a};
    }
    if (img) {
        d.kind = img->sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
        d.sprite = img->sprite;
        if (img->filled) {
            float f = Clamp01(img->fillAmount);
            // Shrink the quad along the fill direction and the texture with it.
            Vec2 c[4] = {d.corners[0], d.corners[1], d.corners[2], d.corners[3]};
            if (img->fillMethod == FillMethod::Horizontal) {
                // With f = 0.25 the right edge moves to a quarter of the width and u ends at 0.25,
                // so the picture is cut, not squeezed. The other origin keeps the right edge and
                // shows u from 0.75 to 1.
                if (img->fillOrigin == 0) {
                    d.corners[2] = Lerp(c[1], c[2], f);
                    d.corners[3] = Lerp(c[0], c[3], f);
                    d.uvMax.x = f;
                } else {
                    d.corners[1] = Lerp(c[2], c[1], f);
                    d.corners[0] = Lerp(c[3], c[0], f);
                    d.uvMin.x = 1 - f;
                }
            } else {
                if (img->fillOrigin == 0) {
                    d.corners[1] = Lerp(c[0], c[1], f);
                    d.corners[2] = Lerp(c[3], c[2], f);
                    d.uvMin.y = 1 - f; // texture rows run top-down
                } else {
                    d.corners[0] = Lerp(c[1], c[0], f);
                    d.corners[3] = Lerp(c[2], c[3], f);
                    d.uvMax.y = f;
                }
            }
            if (f <= 0.f) alpha = 0.f;
        }
    } else if (auto* lbl = g.As<Label>()) {
        // Nothing to draw, but the label may still be kept as a pick target below.
        if (lbl->text.empty()) alpha = 0.f;
        d.kind = DrawItem::Kind::Text;
        d.label = lbl;
        Vec2 size = r->Size();
        // Length of the min-y edge after mapping, so the camera's and the parents' scale reach the
        // font: a rectangle 200 units wide that covers 300 pixels gives 1.5, and font size 20
        // becomes 30 pixels.
        float w = (d.corners[3] - d.corners[0]).Length();
        float pxPerUnit = size.x > 0 ? w / size.x : 1.f;
        d.fontPixels = lbl->fontSize * pxPerUnit;
    }
    bool pick = g.raycastTarget && !blocked;
    if (pick) k.pickObject = g.gameObject();
    // An invisible graphic that takes the pointer stays in the list; with its alpha at zero, Emit
    // makes a pick entry of it and no drawing.
    if (alpha <= 0.f && !pick) return;
    if (alpha <= 0.f) d.color.a = 0.f;
    out.push_back(std::move(k));
}

// Visits an object, then its children, so at equal sort keys a child lies over its parent. Canvas,
// group alpha and blocking are passed by value: what an object sets holds for its own subtree and
// not for its siblings. An inactive object, or one about to be destroyed, drops its whole subtree.
void Walk(GameObject& go, const Affine2D& parent, Canvas* canvas, float groupAlpha, bool blocked, Camera* cam,
          std::vector<Keyed>* target)
{
    if (!go.activeSelf() || go.IsPendingDestroy()) return;
    const Affine2D m = parent * go.transform().LocalMatrix();
    Builder& b = B();
    std::vector<Keyed>* out = target;
    bool overlayRoot = false, aboveRoot = false;
    size_t overlayIndex = 0;
    // Canvas and canvas groups are settled in a pass of their own, so they apply to every graphic
    // on this object whatever the order of its components.
    for (auto& comp : go.components()) {
        Component* c = comp.get();
        if (!c->enabled()) continue;
        // Only the outermost canvas decides where the subtree is drawn; one nested in it sets
        // neither overlay nor sorting here.
        if (!canvas) {
            if (Canvas* cv = c->AsCanvas()) {
                canvas = cv;
                if (cv->IsOverlay()) {
                    b.overlays.push_back({cv->sortingOrder, b.canvasSeq++, {}});
                    overlayRoot = true;
                    overlayIndex = b.overlays.size() - 1;
                } else if (cv->drawAboveOverlays) {
                    aboveRoot = true;
                }
            }
        }
        if (CanvasGroup* cg = c->AsCanvasGroup()) {
            // Alphas multiply down the tree, 0.5 inside 0.5 giving 0.25. Blocking, once set,
            // cannot be lifted further down.
            groupAlpha *= cg->alpha;
            if (!cg->blocksRaycasts) blocked = true;
        }
    }
    std::vector<Keyed> local;
    if (overlayRoot || aboveRoot) out = &local;
    // A canvas drawn as one picture: the items of its subtree carry the group's index.
    int group = -1;
    // Everything appended from here until the children are done belongs to this object's subtree,
    // which is how the group index finds its items at the end.
    const size_t groupStart = out->size();
    for (auto& comp : go.components())
        if (Canvas* cv = comp->enabled() ? comp->AsCanvas() : nullptr; cv && cv->drawnAsOnePicture)
            if (RectTransform* r = go.transform().rect()) {
                DrawGroup dg;
                dg.id = go.InstanceId();
                const Vec2 mn = r->LocalMin(), mx = r->LocalMax();
                dg.corners[0] = m.Apply({mn.x, mn.y});
                dg.corners[1] = m.Apply({mn.x, mx.y});
                dg.corners[2] = m.Apply({mx.x, mx.y});
                dg.corners[3] = m.Apply({mx.x, mn.y});
                ToScreen(dg.corners, canvas && canvas->IsOverlay(), cam);
                group = static_cast<int>(b.list.groups.size());
                b.list.groups.push_back(dg);
                break;
            }
    for (auto& comp : go.components()) {
        Component* c = comp.get();
        if (!c->enabled()) continue;
        if (auto* sr = c->AsSpriteRenderer()) {
            AddSprite(*sr, m, cam, *out);
        } else if (auto* g = c->AsGraphic()) {
            // Without a canvas around it a graphic is not drawn.
            if (!canvas) continue;
            bool overlay = canvas->IsOverlay();
            // Overlay items need no keys: BuildList orders whole canvases, and inside one the
            // walk's order stands.
            int layer = overlay ? 0 : SortingLayers::IndexOf(canvas->sortingLayerName);
            int order = overlay ? 0 : canvas->sortingOrder;
            AddGraphic(*g, m, groupAlpha, blocked, overlay, cam, layer, order, *out);
        } else if (auto* lr = c->As<LineRenderer>()) {
            DrawItem d;
            if (lr->AppendGeometry(b.list, canvas && canvas->IsOverlay() ? nullptr : cam, d))
                out->push_back({SortingLayers::IndexOf(lr->sortingLayerName), lr->sortingOrder, std::move(d), nullptr});
        } else if (auto* ps = c->As<ParticleSystem>()) {
            // Emitters of one picture drawn one after another (a combatant's spread copies) share
            // one batch: one draw call however many copies and particles.
            const int layer = SortingLayers::IndexOf(ps->renderer.sortingLayerName);
            const int order = ps->renderer.sortingOrder;
            // Joining is allowed only to the item directly before with the same layer and order,
            // since a batch has a single place in the sorting. An item with a pick object is left
            // alone.
            const bool canJoin = !out->empty() && out->back().layer == layer && out->back().order == order &&
                                 !out->back().pickObject;
            DrawItem made;
            if (ps->AppendGeometry(b.list, canvas && canvas->IsOverlay() ? nullptr : cam,
                                   canJoin ? &out->back().item : nullptr, made))
                out->push_back({layer, order, std::move(made), nullptr});
        }
    }
    for (GameObject* ch : go.transform().children()) Walk(*ch, m, canvas, groupAlpha, blocked, cam, out);
    // Runs after the children, so where groups are nested the outer index overwrites the inner
    // one.
    if (group >= 0)
        for (size_t i = groupStart; i < out->size(); ++i) (*out)[i].item.group = group;
    if (overlayRoot) b.overlays[overlayIndex].items = std::move(local);
    if (aboveRoot)
        for (auto& k : local) b.above.push_back(std::move(k));
}

// Moves the drawn part of an item into the list and records its pick quad. Call it in final
// drawing order: both the items and the picks keep the order of the calls.
void Emit(Keyed& k)
{
    DrawList& l = B().list;
    if (k.item.color.a > 0.f) {
        if (k.item.group >= 0) {
            DrawGroup& g = l.groups[static_cast<size_t>(k.item.group)];
            const int at = static_cast<int>(l.items.size());
            // A group must be one unbroken run of items. With first 5 and count 2 the next has to
            // land at 7; if it lands at 8, something sorted in between, and the group is marked as
            // not usable as one picture.
            if (g.count == 0) g.first = at;
            else if (g.first + g.count != at) g.usable = false;
            ++g.count;
        }
        l.items.push_back(std::move(k.item));
    }
    if (k.pickObject) {
        PickEntry p;
        // The pick quad is the item's own quad, after fitting and fill.
        for (int i = 0; i < 4; ++i) p.corners[i] = k.item.corners[i];
        p.object = k.pickObject;
        p.life = k.pickObject->Life();
        l.picks.push_back(p);
    }
}
} // namespace

void SortingLayers::Set(const std::vector<std::string>& backToFront)
{
    Layers() = backToFront;
    ++g_layerVersion;
}
unsigned SortingLayers::Version() { return g_layerVersion; }

// Saves a search by name for each sprite in each build. The cached index holds while neither the
// layer list nor this renderer's layer name has changed.
int SpriteRenderer::LayerIndex() const
{
    if (_cachedLayerVersion != g_layerVersion || _cachedLayer < 0 || _cachedLayerName != sortingLayerName) {
        _cachedLayerName = sortingLayerName;
        _cachedLayer = SortingLayers::IndexOf(sortingLayerName);
        _cachedLayerVersion = g_layerVersion;
    }
    return _cachedLayer;
}
// An unknown name counts as "Default", and as 0 if that is missing too: with Back, Default, Front,
// the name Fog gives 1.
int SortingLayers::IndexOf(const std::string& name)
{
    auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
    return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}

// An explicit size counts only when both sides are positive; otherwise the sprite's own world size
// is used, or zero without a sprite.
Vec2 SpriteRenderer::DrawnSize() const
{
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->WorldSize() : Vec2{0, 0};
}

namespace {
// A picture of `size` around its pivot, carried into the world by the object's placement.
Bounds PictureBounds(const Transform& t, const SpritePtr& sprite, Vec2 size)
{
    if (!sprite) return {t.position().xy(), {0, 0}};
    const Vec2 piv = sprite->Pivot;
    const Vec2 mn{-piv.x * size.x, -piv.y * size.y}, mx{(1 - piv.x) * size.x, (1 - piv.y) * size.y};
    const Affine2D m = t.WorldMatrix();
    // All four corners are carried over, because once the object is turned the extremes need not
    // come from mn and mx.
    const Vec2 corners[4] = {m.Apply(mn), m.Apply({mn.x, mx.y}), m.Apply(mx), m.Apply({mx.x, mn.y})};
    return Bounds::Around(corners, 4);
}
} // namespace

Bounds SpriteRenderer::WorldBounds() const { return PictureBounds(transform(), sprite, DrawnSize()); }

Bounds SpriteMask::WorldBounds() const
{
    return PictureBounds(transform(), sprite, sprite ? sprite->WorldSize() : Vec2{0, 0});
}

namespace {
// Between the frame's drawing step and the list's first reader the world does not change unless
// one of the steps Settle guards runs, so a list built late is the list of that step.
bool g_listDue = false;

void BuildList()
{
    Builder& b = B();
    // Cleared before the walk, so a Settle reached from inside it does not start a second build
    // over the same Builder.
    g_listDue = false;
    b.list.Clear();
    b.world.clear();
    b.overlays.clear();
    b.above.clear();
    b.canvasSeq = 0;
    b.list.screen = Input::ScreenSize();
    b.cam = Camera::main();
    if (b.cam) {
        b.list.clear = b.cam->backgroundColor;
        // Taken once per build and before the walk, as ToScreen reads it for each quad.
        b.map = b.cam->ScreenMapping();
    }
    for (int h : SceneManager::SceneHandles())
        for (auto* r : SceneManager::Roots(h)) Walk(*r, Affine2D{}, nullptr, 1.f, false, b.cam, &b.world);
    // Sort small keys, not the items themselves; equal keys keep their hierarchy order.
    b.order.clear();
    for (size_t i = 0; i < b.world.size(); ++i)
        b.order.push_back({b.world[i].layer, b.world[i].order, static_cast<int>(i)});
    // The index as last key makes every comparison decisive, so the unstable std::sort still gives
    // one fixed order.
    std::sort(b.order.begin(), b.order.end(), [](const SortKey& x, const SortKey& y) {
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        return x.index < y.index;
    });
    for (auto& k : b.order) Emit(b.world[static_cast<size_t>(k.index)]);
    // Overlays of equal order stay in the order the walk found them. Each is emitted whole, so
    // items of two overlays never mix.
    std::stable_sort(b.overlays.begin(), b.overlays.end(),
                     [](const Builder::OverlayItems& x, const Builder::OverlayItems& y) { return x.order < y.order; });
    for (auto& o : b.overlays)
        for (auto& k : o.items) Emit(k);
    std::stable_sort(b.above.begin(), b.above.end(), [](const Keyed& x, const Keyed& y) {
        return x.layer != y.layer ? x.layer < y.layer : x.order < y.order;
    });
    for (auto& k : b.above) Emit(k);
}
} // namespace

// Call once the frame's changes are made: rectangles are placed now, the list is only marked as
// due.
void RenderSystem::Build()
{
    // Layout runs every frame: game code reads the rectangles it places whether or not anyone draws.
    auto canvases = Canvas::Enabled(); // layout may not change the list, but be safe
    // Only enabled canvases with no canvas above them are laid out from here.
    for (auto* c : canvases)
        if (c->isActiveAndEnabled() &&
            (!c->transform().parent() || !c->transform().parent()->GetComponentInParent<Canvas>()))
            c->Layout();
    g_listDue = true;
}

// Must run before a step that changes the world while the list is due, or the list would show the
// later state. Once the list is built, further calls only test the flag.
void RenderSystem::Settle()
{
    if (g_listDue) BuildList();
}

// Refers to the one shared list, which the next build clears and refills; do not hold on to it
// across frames.
const DrawList& RenderSystem::Current()
{
    Settle();
    return B().list;
}
int RenderSystem::ItemCount() { return static_cast<int>(Current().items.size()); }

bool RenderSystem::PointInQuad(Vec2 p, const Vec2 q[4])
{
    // Convex quad: the point is on the same side of every edge.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q[i], c = q[(i + 1) % 4];
        // The sign tells the side of the edge. For the unit square and the point (2, 0.5), the
        // edge at x = 0 gives -2 and the one at x = 1 gives +1: mixed signs, so outside. Zero
        // counts for neither side, which puts points on an edge inside, and either winding works.
        float cross = (c.x - a.x) * (p.y - a.y) - (c.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
    }
    return !(pos && neg);
}

} // namespace engine
