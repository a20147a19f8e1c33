// The SDL libraries are started on first need and only as far as needed: a headless run draws into
// a software surface and measures text without ever touching the video subsystem or a display.
#pragma once

namespace engine {

class SdlLibraries {
public:
    static bool InitVideo(); // window and input; false (with the reason logged) when there is no display
    static bool InitImage(); // PNG read/write for SDL2_image (SVG needs no start-up)
    static bool InitTtf();   // SDL2_ttf
    // True where the system plainly has no graphics device (a desktop Linux with no DRM or NVIDIA
    // device node: a server, a container, a virtual display), so that an accelerated renderer
    // could only be a GL that rasterises in software. False wherever that cannot be told.
    static bool NoGraphicsDevice();
    // Stops what was started here; safe to call more than once. Close the render devices and call
    // Fonts::Clear() first: fonts and textures do not survive their libraries.
    static void Shutdown();
};

} // namespace engine
