// Hands a frame's draw list to the device: sprites rasterised at their drawn size, labels through
// the text cache, plain rectangles and geometry, in list order.
#pragma once

namespace engine {

struct DrawList;
class RenderDevice;

void Present(const DrawList& list, RenderDevice& device);

} // namespace engine
