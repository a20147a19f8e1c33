/*
 * Derives a column and row count from the constraint, then places the children cell by cell.
 * PreferredHeight and Place both go through Shape, so a height fitted to the content matches the
 * rows that are placed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::Shape(int childCount, float innerWidth, int& columns, int& rows) const
{
    columns = rows = 0;
    if (childCount <= 0) return;
    int cols = 1;
    switch (constraint) {
    case Constraint::FixedColumnCount:
        cols = std::max(1, constraintCount);
        break;
    case Constraint::FixedRowCount: {
        int r = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 rows need 3 columns. The row count is recomputed below and
        // can be lower than asked: 5 children in 4 rows give 2 columns and 3 rows.
        cols = (childCount + r - 1) / r;
        break;
    }
    case Constraint::Flexible: {
        // The last column has no spacing after it, so one spacing is added to the width: 320 wide
        // with cells of 100 and spacing 10 gives 330 / 110 = 3. A step of zero or less puts all
        // children in one row.
        float step = cellSize.x + spacing.x;
        // The small allowance keeps a width that fits exactly from losing a column to rounding.
        cols =
            step > 0.f ? static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / step)) : childCount;
        break;
    }
    }
    // A partly filled first row is as wide as its cells, so alignment centres what is there.
    columns = std::clamp(cols, 1, childCount);
    // The clamp leaves at least one column even when no cell fits the width, so this never divides
    // by zero.
    rows = (childCount + columns - 1) / columns;
}

float GridLayoutGroup::PreferredHeight(const std::vector<RectTransform*>& children, float width) const
{
    int cols, rows;
    Shape(static_cast<int>(children.size()), width - padding.left - padding.right, cols, rows);
    float h = padding.top + padding.bottom;
    if (rows > 0) h += rows * cellSize.y + (rows - 1) * spacing.y;
    return h;
}

void GridLayoutGroup::Place(const std::vector<RectTransform*>& children, Vec2 groupSize)
{
    float innerW = groupSize.x - padding.left - padding.right;
    float innerH = groupSize.y - padding.top - padding.bottom;
    int cols, rows;
    Shape(static_cast<int>(children.size()), innerW, cols, rows);
    if (cols == 0) return;
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    Vec2 start{padding.left + (innerW - blockW) * HorizontalFactor(childAlignment),
               padding.top + (innerH - blockH) * VerticalFactor(childAlignment)};
    for (size_t i = 0; i < children.size(); ++i) {
        // With 3 columns, child 4 lands in column 1, row 1.
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        PlaceChild(*children[i],
                   {start.x + col * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)},
                   cellSize);
    }
}

} // namespace engine
