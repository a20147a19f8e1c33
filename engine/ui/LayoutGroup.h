// Layout groups: a component on a rectangle that places its active child rectangles on every
// layout pass (RectTransform::Layout asks the group before the children lay themselves out).
//
// Index: RectOffset · LayoutGroup (base: padding, alignment, optional height fit) ·
//        HorizontalOrVerticalLayoutGroup · VerticalLayoutGroup · HorizontalLayoutGroup.
// The grid is in GridLayoutGroup.h.
//
// What a caller must know: a group owns its children's anchors and anchored positions (it pins
// each child by its top-left corner); it never changes a child's size, except that the grid gives
// every child the cell size. Inactive children and children being destroyed take no place.
#pragma once
#include <vector>

#include "engine/ui/UI.h"

namespace engine {

struct RectOffset {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // The group's own height follows its content, padding included (its width stays as it is).
    bool fitHeightToContent = false;

    // Places the children now; the layout pass calls it.
    void Arrange();
    // The children that take a place, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // The height the content needs at the given width of the group, padding included.
    virtual float PreferredHeight(const std::vector<RectTransform*>& children, float width) const = 0;

  protected:
    virtual void Place(const std::vector<RectTransform*>& children, Vec2 groupSize) = 0;
    // Where the alignment puts surplus space: 0 (left / upper), 0.5 (centre) or 1 (right / lower).
    static float HorizontalFactor(TextAnchor a);
    static float VerticalFactor(TextAnchor a);
    // Pins a child so that its top-left corner lies `topLeft` units right of and below the group's
    // top-left corner, with the given size.
    static void PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.f; // between neighbouring children

  protected:
    // The children one after another along one axis (down when `vertical`, else right), the
    // block aligned along it and each child aligned across it.
    void PlaceInLine(const std::vector<RectTransform*>& children, Vec2 groupSize, bool vertical);
};

// Children stacked top to bottom, each at its own size.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    float PreferredHeight(const std::vector<RectTransform*>& children, float width) const override;

  protected:
    void Place(const std::vector<RectTransform*>& children, Vec2 groupSize) override;
};

// Children in a row left to right, each at its own size.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    float PreferredHeight(const std::vector<RectTransform*>& children, float width) const override;

  protected:
    void Place(const std::vector<RectTransform*>& children, Vec2 groupSize) override;
};

} // namespace engine
