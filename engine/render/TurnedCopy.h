// A picture copied turned (and scaled, mirrored) straight into a pixel buffer, filtered
// bilinearly, touching only the pixels of a clip rectangle.
//
// SDL's software renderer turns a picture by first making a turned copy of all of it and then
// blending that copy onto the target: a full-screen background turned by the screen's shake costs
// it 45-70 ms a frame at 1080p, even when only a small region of the screen is drawn again. Here
// each pixel of the clip is sampled from the picture once (a few milliseconds for the whole screen).
// The filtering is SDL's own (plain bilinear on straight colours, the picture's outside counting as
// transparent black), so a turned picture looks as it did.
#pragma once
#include <cstdint>

namespace engine {

// 32-bit pixels 0xAARRGGBB; `pitch` in pixels. A target without alpha (0x00RRGGBB, a window's
// surface) keeps its alpha byte as it is.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
    bool alpha = true;
    // Where the buffer's first pixel lies on the screen (a piece of it kept apart): positions
    // are the screen's, so a turn drawn into it gives the very pixels it gives the screen.
    int originX = 0, originY = 0;
};

struct TurnedCopyParams {
    // The unturned picture on the target, its turn's centre (from the destination's top-left) and
    // angle (degrees, clockwise on the screen); the picture is mirrored before it is turned.
    float destX = 0, destY = 0, destW = 0, destH = 0;
    float centreX = 0, centreY = 0;
    double angleDeg = 0;
    bool flipX = false, flipY = false;
    // The part of the source copied, in its pixels.
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    // Multiplies the picture's colour and alpha (0..255).
    std::uint8_t tintR = 255, tintG = 255, tintB = 255, tintA = 255;
    // Blended over what the target holds (else its pixels are replaced where the picture lies).
    bool blend = true;
    // Only pixels in [clipX0, clipX1) × [clipY0, clipY1) are touched.
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

// Copies `src` (0xAARRGGBB, straight alpha) into `dst` as `p` says.
void TurnedCopy(const PixelBuffer& src, const PixelBuffer& dst, const TurnedCopyParams& p);

} // namespace engine
