// A picture on the graphics device. Made by RenderDevice::CreateTexture and normally owned by one of
// the device's caches; a texture that outlives its device lets go of nothing (the device already has).
#pragma once
#include <cstddef>
#include <memory>

struct SDL_Texture;

namespace engine {

class Texture {
public:
    Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<void> owner);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Handle() const { return _handle; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    size_t Bytes() const { return static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4u; }

    // Every pixel fully covered: drawn untinted and unrotated it needs no blending.
    bool Opaque() const { return _opaque; }
    void SetOpaque(bool opaque) { _opaque = opaque; }
    // Made for one size on screen and sampled nearest: it is only ever copied pixel for pixel
    // (RenderDevice::DrawTexture puts it on whole pixels).
    bool PixelExact() const { return _pixelExact; }
    void SetPixelExact(bool exact) { _pixelExact = exact; }

private:
    SDL_Texture* _handle;
    int _width, _height;
    bool _opaque = false, _pixelExact = false;
    std::weak_ptr<void> _owner;
};

using TexturePtr = std::unique_ptr<Texture>;

} // namespace engine
