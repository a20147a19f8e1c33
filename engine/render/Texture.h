// A picture on the graphics device. Made by RenderDevice::CreateTexture and normally owned by one of
// the device's caches; a texture that outlives its device lets go of nothing (the device already has).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct SDL_Texture;

namespace engine {

class Texture {
public:
    Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<void> owner);
    // A picture of width × height at (x, y) on a page of an atlas (Atlas): it is drawn with the
    // page's handle, from that place; `release` gives the place back when the picture goes.
    Texture(const Texture& page, int x, int y, int width, int height, std::function<void()> release);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Handle() const { return _handle; }
    // The atlas page this picture is on (nullptr: a texture of its own), and where on it.
    const Texture* Page() const { return _page; }
    int PageX() const { return _pageX; }
    int PageY() const { return _pageY; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Never the same for two textures, even one made where a freed one was: a picture drawn with
    // another texture may look different although it is drawn alike.
    std::uint64_t Serial() const { return _serial; }
    size_t Bytes() const { return static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4u; }

    // Every pixel fully covered: drawn untinted and unrotated it needs no blending.
    bool Opaque() const { return _opaque; }
    void SetOpaque(bool opaque) { _opaque = opaque; }
    // Every pixel but those of its outermost rows and columns fully covered (a picture rasterised
    // to a fraction of a pixel has a soft rim): -1 while not known, else 0 or 1. Found out where it
    // is drawn (RenderDevice::DrawTexture), once.
    int OpaqueInside() const { return _opaqueInside; }
    void SetOpaqueInside(bool opaque) const { _opaqueInside = opaque ? 1 : 0; }
    // Made for one size on screen: copied there pixel for pixel, sampled nearest on whole pixels;
    // drawn turned (the screen's shake) or scaled it is filtered as any other (RenderDevice::DrawTexture).
    bool PixelExact() const { return _pixelExact; }
    void SetPixelExact(bool exact) { _pixelExact = exact; }
    // How the device samples it now: the filter belongs to the texture, not to one draw.
    bool SampledNearest() const { return _nearest; }
    void SetSampledNearest(bool nearest) const { _nearest = nearest; }

private:
    SDL_Texture* _handle;
    int _width, _height;
    std::uint64_t _serial;
    bool _opaque = false, _pixelExact = false;
    mutable bool _nearest = false;
    mutable signed char _opaqueInside = -1;
    std::weak_ptr<void> _owner;
    const Texture* _page = nullptr;
    int _pageX = 0, _pageY = 0;
    std::function<void()> _release;
};

using TexturePtr = std::unique_ptr<Texture>;

} // namespace engine
