#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
std::vector<std::string>& Layers()
{
    static std::vector<std::string> l{"Default"};
    return l;
}

struct Keyed {
    int layer, order;
    DrawItem item;
    GameObject* pickObject; // raycast target, or nullptr
};

struct Builder {
    DrawList list;
    std::vector<Keyed> world;
    struct OverlayItems {
        int order;
        long seq;
        std::vector<Keyed> items;
    };
    std::vector<OverlayItems> overlays;
    Camera* cam = nullptr;
    long canvasSeq = 0;
};
Builder& B()
{
    static Builder b;
    return b;
}

void ToScreen(Vec2 q[4], bool overlay, Camera* cam)
{
    if (overlay || !cam) return;
    for (int i = 0; i < 4; ++i) q[i] = cam->WorldToScreenPoint(q[i]);
}

void AddSprite(SpriteRenderer& sr, Camera* cam, std::vector<Keyed>& out)
{
    if (!sr.sprite || sr.color.a <= 0.f) return;
    Vec2 size = sr.DrawnSize();
    Vec2 piv = sr.sprite->Pivot;
    Vec2 mn{-piv.x * size.x, -piv.y * size.y}, mx{(1 - piv.x) * size.x, (1 - piv.y) * size.y};
    const Transform& t = sr.transform();
    Keyed k{SortingLayers::IndexOf(sr.sortingLayerName), sr.sortingOrder, {}, nullptr};
    DrawItem& d = k.item;
    d.kind = DrawItem::Kind::Sprite;
    d.sprite = sr.sprite;
    d.color = sr.color;
    d.corners[0] = t.TransformPoint({mn.x, mn.y});
    d.corners[1] = t.TransformPoint({mn.x, mx.y});
    d.corners[2] = t.TransformPoint({mx.x, mx.y});
    d.corners[3] = t.TransformPoint({mx.x, mn.y});
    if (sr.flipX) std::swap(d.uvMin.x, d.uvMax.x);
    if (sr.flipY) std::swap(d.uvMin.y, d.uvMax.y);
    ToScreen(d.corners, false, cam);
    out.push_back(std::move(k));
}

void AddGraphic(Graphic& g, float groupAlpha, bool blocked, bool overlay, Camera* cam, int layer, int order,
                std::vector<Keyed>& out)
{
    RectTransform* r = g.rect();
    if (!r) return;
    float alpha = g.color.a * groupAlpha;
    Keyed k{layer, order, {}, nullptr};
    DrawItem& d = k.item;
    r->GetWorldCorners(d.corners);
    ToScreen(d.corners, overlay, cam);
    d.color = g.color.WithAlpha(alpha);
    if (auto* b = g.gameObject()->GetComponent<Button>(); b && b->targetGraphic == &g) {
        Color t = b->CurrentTint();
        d.color = {d.color.r * t.r, d.color.g * t.g, d.color.b * t.b, d.color.a * t.a};
    }
    if (auto* img = dynamic_cast<Image*>(&g)) {
        d.kind = img->sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
        d.sprite = img->sprite;
        if (img->filled) {
            float f = Clamp01(img->fillAmount);
            // Shrink the quad along the fill direction and the texture with it.
            Vec2 c[4] = {d.corners[0], d.corners[1], d.corners[2], d.corners[3]};
            if (img->fillMethod == FillMethod::Horizontal) {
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
    } else if (auto* lbl = dynamic_cast<Label*>(&g)) {
        if (lbl->text.empty()) alpha = 0.f;
        d.kind = DrawItem::Kind::Text;
        d.label = lbl;
        Vec2 size = r->Size();
        float w = (d.corners[3] - d.corners[0]).Length();
        float pxPerUnit = size.x > 0 ? w / size.x : 1.f;
        d.fontPixels = lbl->fontSize * pxPerUnit;
    }
    bool pick = g.raycastTarget && !blocked;
    if (pick) k.pickObject = g.gameObject();
    if (alpha <= 0.f && !pick) return;
    if (alpha <= 0.f) d.color.a = 0.f;
    out.push_back(std::move(k));
}

void Walk(GameObject& go, Canvas* canvas, float groupAlpha, bool blocked, Camera* cam, std::vector<Keyed>* target)
{
    if (!go.activeSelf() || go.IsPendingDestroy()) return;
    Builder& b = B();
    std::vector<Keyed>* out = target;
    bool overlayRoot = false;
    size_t overlayIndex = 0;
    if (!canvas) {
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled()) {
            canvas = c;
            if (c->IsOverlay()) {
                b.overlays.push_back({c->sortingOrder, b.canvasSeq++, {}});
                overlayRoot = true;
                overlayIndex = b.overlays.size() - 1;
            }
        }
    }
    for (auto* cg : go.GetComponents<CanvasGroup>())
        if (cg->enabled()) {
            groupAlpha *= cg->alpha;
            if (!cg->blocksRaycasts || !cg->interactable) blocked = blocked || !cg->blocksRaycasts;
        }
    std::vector<Keyed> local;
    if (overlayRoot) out = &local;
    for (auto& comp : go.components()) {
        Component* c = comp.get();
        if (!c->enabled()) continue;
        if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
            AddSprite(*sr, cam, *out);
        } else if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (!canvas) continue;
            bool overlay = canvas->IsOverlay();
            int layer = overlay ? 0 : SortingLayers::IndexOf(canvas->sortingLayerName);
            int order = overlay ? 0 : canvas->sortingOrder;
            AddGraphic(*g, groupAlpha, blocked, overlay, cam, layer, order, *out);
        }
    }
    for (GameObject* ch : go.transform().children()) Walk(*ch, canvas, groupAlpha, blocked, cam, out);
    if (overlayRoot) b.overlays[overlayIndex].items = std::move(local);
}

void Emit(Keyed& k)
{
    DrawList& l = B().list;
    if (k.item.color.a > 0.f) l.items.push_back(k.item);
    if (k.pickObject) {
        PickEntry p;
        for (int i = 0; i < 4; ++i) p.corners[i] = k.item.corners[i];
        p.object = k.pickObject;
        p.life = k.pickObject->Life();
        l.picks.push_back(p);
    }
}
} // namespace

void SortingLayers::Set(const std::vector<std::string>& backToFront) { Layers() = backToFront; }
int SortingLayers::IndexOf(const std::string& name)
{
    auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
    return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}

Vec2 SpriteRenderer::DrawnSize() const
{
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->WorldSize() : Vec2{0, 0};
}

void RenderSystem::Build()
{
    Builder& b = B();
    b.list.Clear();
    b.world.clear();
    b.overlays.clear();
    b.canvasSeq = 0;
    b.list.screen = Input::ScreenSize();
    b.cam = Camera::main();
    if (b.cam) b.list.clear = b.cam->backgroundColor;
    for (auto* c : FindObjectsOfType<Canvas>())
        if (!c->transform().parent() || !c->transform().parent()->GetComponentInParent<Canvas>()) c->Layout();
    for (int h : SceneManager::SceneHandles()) {
        auto roots = SceneManager::Roots(h);
        for (auto* r : roots) Walk(*r, nullptr, 1.f, false, b.cam, &b.world);
    }
    std::stable_sort(b.world.begin(), b.world.end(), [](const Keyed& x, const Keyed& y) {
        return x.layer != y.layer ? x.layer < y.layer : x.order < y.order;
    });
    for (auto& k : b.world) Emit(k);
    std::stable_sort(b.overlays.begin(), b.overlays.end(),
                     [](const Builder::OverlayItems& x, const Builder::OverlayItems& y) { return x.order < y.order; });
    for (auto& o : b.overlays)
        for (auto& k : o.items) Emit(k);
}

const DrawList& RenderSystem::Current() { return B().list; }
int RenderSystem::ItemCount() { return static_cast<int>(B().list.items.size()); }

bool RenderSystem::PointInQuad(Vec2 p, const Vec2 q[4])
{
    // Convex quad: the point is on the same side of every edge.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q[i], c = q[(i + 1) % 4];
        float cross = (c.x - a.x) * (p.y - a.y) - (c.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
    }
    return !(pos && neg);
}

} // namespace engine
