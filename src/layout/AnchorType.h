// The nine points of a box that layout pins things by: its corners, edge centres and centre.
#pragma once
#include <stdexcept>

namespace Quorvane {

enum class AnchorType {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// Row 0 is the top, 2 the bottom; column 0 is the left, 2 the right.
inline int AnchorRow(AnchorType t)
{
    const int i = static_cast<int>(t);
    if (i < 0 || i > 8) throw std::out_of_range("anchorType");
    return i / 3;
}
inline int AnchorColumn(AnchorType t)
{
    const int i = static_cast<int>(t);
    if (i < 0 || i > 8) throw std::out_of_range("anchorType");
    return i % 3;
}

} // namespace Quorvane
