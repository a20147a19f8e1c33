// A grid of equal cells filled row by row from the upper left: the deck viewer's card wall, the
// draft choices. Every child gets the cell size.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.f, 100.f};
    Vec2 spacing{0.f, 0.f};
    // Flexible: as many columns as fit the width. Fixed counts take constraintCount (at least 1).
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows that `childCount` children occupy in a group of the given inner width
    // (padding excluded); both 0 without children.
    void Shape(int childCount, float innerWidth, int& columns, int& rows) const;
    float PreferredHeight(const std::vector<RectTransform*>& children, float width) const override;

  protected:
    void Place(const std::vector<RectTransform*>& children, Vec2 groupSize) override;
};

} // namespace engine
