#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_serials{0};
}

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<void> owner)
    : _handle(handle), _width(width), _height(height), _serial(++g_serials), _owner(std::move(owner))
{
}

Texture::Texture(const Texture& page, int x, int y, int width, int height, std::function<void()> release)
    : _handle(page.Handle()), _width(width), _height(height), _serial(++g_serials), _page(&page), _pageX(x),
      _pageY(y), _release(std::move(release))
{
}

Texture::~Texture()
{
    if (_page) {
        if (_release) _release();
        return;
    }
    // Destroying the renderer already freed every texture it made; touching it again would be a
    // use after free.
    if (_handle && !_owner.expired()) SDL_DestroyTexture(_handle);
}

} // namespace engine
