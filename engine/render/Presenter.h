// Hands a frame's draw list to the device: sprites rasterised at their drawn size, labels through
// the text cache, plain rectangles and geometry, in list order.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

struct DrawList;
struct DrawItem;
struct TextStyle;
struct Vec2;
class RenderDevice;

// False when nothing was drawn: drawing is off, or a window already shows exactly this frame
// (RenderDevice::KeepShownFrame).
bool Present(const DrawList& list, RenderDevice& device);
// What the frame looks like, as one number: equal numbers, equal pictures on the screen.
std::uint64_t FrameKey(const DrawList& list);
// The first item of the list that can show: the last plain upright fill that covers the whole
// screen and lets nothing through (a curtain), whatever lies under it is hidden; 0 when there is none.
size_t HiddenBelow(const DrawList& list, const RenderDevice& device);

// How a label of the draw list is set: its text style at the drawn size and its box in whole
// pixels. False when the label is too small to be drawn at all.
bool LabelStyle(const DrawItem& label, TextStyle& style, Vec2& box);
// Whether the label's text stands inside its box as drawn: not cut, not overflowing, no word split.
bool LabelFits(const DrawItem& label);

} // namespace engine
