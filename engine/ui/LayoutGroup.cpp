/*
 * Positions a group's children by rewriting their anchors, size deltas and anchored positions.
 * Arrange gathers the children, fits the group's height if asked, then hands over to the
 * subclass's Place. The vertical and horizontal groups share PlaceInLine, which treats one axis as
 * the running direction and the other as the side direction. RectTransform::Layout calls Arrange
 * before it descends, and the children's own Layout then turns the anchors written here into local
 * positions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace engine {

// ---- LayoutGroup ---------------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> out;
    // Children without a RectTransform are skipped too.
    for (GameObject* ch : gameObject()->transform().children())
        if (ch->activeSelf() && !ch->IsPendingDestroy())
            if (RectTransform* r = ch->transform().rect()) out.push_back(r);
    return out;
}

void LayoutGroup::Arrange()
{
    RectTransform* self = gameObject()->transform().rect();
    if (!self) return;
    auto children = LayoutChildren();
    if (fitHeightToContent) {
        float h = PreferredHeight(children, self->Size().x);
        // Size() adds the parent's share to sizeDelta, so that share is taken off first: with a
        // parent 400 high, anchors 0 to 1 and h 150, sizeDelta.y becomes -250 and the height 150.
        // Place below reads Size() again and so aligns within the fitted height.
        self->sizeDelta.y = h - self->ParentSize().y * (self->anchorMax.y - self->anchorMin.y);
    }
    Place(children, self->Size());
}

float LayoutGroup::HorizontalFactor(TextAnchor a)
{
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return 1.f;
    default:
        return 0.f;
    }
}

float LayoutGroup::VerticalFactor(TextAnchor a)
{
    switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        return 1.f;
    default:
        return 0.f;
    }
}

void LayoutGroup::PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size)
{
    // Both anchors on the parent's top-left corner make the parent's share zero, so sizeDelta
    // alone is the size.
    child.anchorMin = child.anchorMax = {0.f, 1.f};
    child.sizeDelta = size;
    // The anchored position locates the pivot, and y points up, hence the minus sign. A topLeft of
    // (10, 20) with size (100, 40) and a centred pivot gives (60, -40).
    child.anchoredPosition = {topLeft.x + child.pivot.x * size.x,
                              -(topLeft.y + (1.f - child.pivot.y) * size.y)};
}

// ---- HorizontalOrVerticalLayoutGroup ---------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::PlaceInLine(const std::vector<RectTransform*>& children, Vec2 groupSize,
                                                   bool vertical)
{
    // These two pick the running and the side coordinate, so the code below serves both
    // directions.
    auto along = [vertical](Vec2 v) { return vertical ? v.y : v.x; };
    auto across = [vertical](Vec2 v) { return vertical ? v.x : v.y; };
    std::vector<Vec2> sizes;
    float block = 0.f;
    for (size_t i = 0; i < children.size(); ++i) {
        // Measured before PlaceChild replaces the anchors; a child stretched by its anchors goes
        // on with the size found here.
        sizes.push_back(children[i]->Size());
        block += along(sizes.back()) + (i > 0 ? spacing : 0.f);
    }
    const Vec2 start{padding.left, padding.top};
    const Vec2 inner{groupSize.x - padding.left - padding.right, groupSize.y - padding.top - padding.bottom};
    const float alongFactor = vertical ? VerticalFactor(childAlignment) : HorizontalFactor(childAlignment);
    const float acrossFactor = vertical ? HorizontalFactor(childAlignment) : VerticalFactor(childAlignment);
    // Surplus length is shared out by the factor: inner 300, block 200 and centre alignment start
    // the block 50 past the padding. A block longer than the inner area makes the surplus
    // negative, so a centred one overhangs equally at both ends.
    float at = along(start) + (along(inner) - block) * alongFactor;
    for (size_t i = 0; i < children.size(); ++i) {
        const float side = across(start) + (across(inner) - across(sizes[i])) * acrossFactor;
        PlaceChild(*children[i], vertical ? Vec2{side, at} : Vec2{at, side}, sizes[i]);
        at += along(sizes[i]) + spacing;
    }
}

// ---- VerticalLayoutGroup -------------------------------------------------------------------------

float VerticalLayoutGroup::PreferredHeight(const std::vector<RectTransform*>& children, float) const
{
    // Counts spacing as PlaceInLine does, between neighbours only, so a fitted group has no
    // surplus to align.
    float h = padding.top + padding.bottom;
    for (size_t i = 0; i < children.size(); ++i)
        h += children[i]->Size().y + (i > 0 ? spacing : 0.f);
    return h;
}

void VerticalLayoutGroup::Place(const std::vector<RectTransform*>& children, Vec2 groupSize)
{
    PlaceInLine(children, groupSize, true);
}

// ---- HorizontalLayoutGroup -----------------------------------------------------------------------

float HorizontalLayoutGroup::PreferredHeight(const std::vector<RectTransform*>& children, float) const
{
    // Stays 0 without children, leaving just the padding.
    float tallest = 0.f;
    for (auto* c : children)
        tallest = std::max(tallest, c->Size().y);
    return padding.top + padding.bottom + tallest;
}

void HorizontalLayoutGroup::Place(const std::vector<RectTransform*>& children, Vec2 groupSize)
{
    PlaceInLine(children, groupSize, false);
}

} // namespace engine
