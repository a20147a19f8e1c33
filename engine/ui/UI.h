// The UI toolkit: canvases, rectangles, images, rich-text labels, buttons.
//
// Index: RectTransform · Canvas · CanvasGroup · Graphic (base of Image and Label) · Image · Label ·
//        Button.
//
// Coordinates: a RectTransform places its object's pivot inside the parent's rectangle by anchors
// and an anchored position; the layout pass writes the result into the object's transform, so
// rotation and scale tweens on the transform still apply. An overlay canvas maps its units to
// screen pixels, scaled so that it is at least `referenceWidth` × `referenceHeight` units: on a
// screen wider than the reference it is `referenceHeight` units high and wider, on a narrower one
// (4:3) `referenceWidth` units wide and taller, so a layout made for the reference fits on both and
// parts anchored to an edge follow that edge; a world canvas is placed in
// the world like any object and drawn through the main camera.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    RectTransform* AsRectTransform() override { return this; }

    // Size of the rectangle in its own units.
    Vec2 Size() const;
    // Local rectangle relative to the pivot: (min, max).
    Vec2 LocalMin() const;
    Vec2 LocalMax() const;
    // Corners in world space (screen pixels under an overlay canvas): bl, tl, tr, br.
    void GetWorldCorners(Vec2 out[4]) const;
    // Corners on the screen, pixels from the bottom-left.
    void GetScreenCorners(Vec2 out[4]) const;
    Vec2 ScreenCenter() const;

    void SetAnchors(Vec2 min, Vec2 max)
    {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches to fill the parent, with a margin.
    void Stretch(float margin = 0.f)
    {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {0, 0};
        sizeDelta = {-2 * margin, -2 * margin};
    }

    // Writes this rectangle's placement into its transform, and its children's.
    void Layout();
    class Canvas* canvas() const;

    // Parent rectangle size (the canvas' screen size for a root).
    Vec2 ParentSize() const;
};

enum class RenderMode { Overlay, World };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::Overlay;
    int sortingOrder = 0;                  // overlay canvases: back to front
    std::string sortingLayerName = "Default"; // world canvases sort among sprites
    float referenceHeight = 1080.f;
    float referenceWidth = 1920.f;
    // A world canvas drawn (and hit) above every overlay canvas: a card the finger holds stays in
    // view over the screen's widgets.
    bool drawAboveOverlays = false;
    // A canvas whose content changes rarely (a card, a widget of a few parts) is drawn into a
    // picture of its rectangle when that content changes and shown as one quad: one draw instead
    // of one per part, each rotated with the fan. Frames where a part lies outside the rectangle
    // draw the parts. A canvas inside another only groups its parts: the outer one still lays
    // them out and places them.
    bool drawnAsOnePicture = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Canvas*>& Enabled();
    // Units per screen pixel inverse: screen pixels per canvas unit (overlay).
    float ScaleFactor() const;
    // Lays out an overlay canvas over the screen and every rectangle below it.
    void Layout();
    bool IsOverlay() const { return renderMode == RenderMode::Overlay; }
    Canvas* AsCanvas() override { return this; }
};

class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Product of this group's alpha and every group above it.
    float EffectiveAlpha() const;
    CanvasGroup* AsCanvasGroup() override { return this; }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    RectTransform* rect() const { return transform().rect(); }
    // Alpha from canvas groups above, times this graphic's alpha.
    float EffectiveAlpha() const;
    bool RaycastBlocked() const; // a canvas group above blocks raycasts or is not interactable
    Graphic* AsGraphic() override { return this; }
};

enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    SpritePtr sprite; // none: a plain colour rectangle
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0; // 0: left/bottom, 1: right/top
    float fillAmount = 1.f;
    // The picture keeps its own proportions: it is fitted inside the rectangle, centred...
    bool preserveAspect = false;
    // ...or, with this, it covers the whole rectangle and what spills over the edges is cut off
    // (full-screen backgrounds on any screen shape).
    bool cropToFill = false;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Label : public Graphic {
public:
    std::string text;
    float fontSize = 36.f; // canvas units
    bool bold = false;
    bool wrap = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bestFit = false; // shrink to fit the rectangle, down to minFontSize
    float minFontSize = 12.f;
    float lineSpacing = 1.f; // times the font's line height, between wrapped lines
    Label() { raycastTarget = false; }

    // The player's text size, for every label at once: each is drawn up to this many times its font
    // size, as large as its rectangle holds, and never smaller than it would be at 1 (a label with
    // best fit still shrinks to its minimum). Layouts made for 1 therefore stay whole at any size.
    static void SetTextScale(float scale) { _textScale = scale > 1.f ? scale : 1.f; }
    static float TextScale() { return _textScale; }

private:
    static inline float _textScale = 1.f;
};

class Button : public Component, public IPointerClickHandler, public IPointerDownHandler,
               public IPointerUpHandler, public IPointerEnterHandler, public IPointerExitHandler {
public:
    bool interactable = true;
    // Tint of the target graphic by state.
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Graphic* targetGraphic = nullptr;

    void AddListener(std::function<void()> fn) { _onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { _onClick.clear(); }
    // What a click does (also used by bots and tests through the pointer path only).
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    Color CurrentTint() const;

private:
    std::vector<std::function<void()>> _onClick;
    bool _hovered = false, _pressed = false;
    // Two taps landing in one frame (a burst of queued input) are one press, not two.
    long _clickFrame = -1;
};

// Convenience for scene builders: an object with a RectTransform under `parent`.
GameObject* CreateUIObject(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                           Vec2 anchoredPosition, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

} // namespace engine
