/*
 * Three file-wide flags record which SDL parts are up: a flagged part is not started again, and
 * Shutdown stops only flagged ones. A failed start logs the library's own reason and leaves its
 * flag false, so a later call tries again.
 */
#include "engine/platform/SdlLibraries.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <string>
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <filesystem>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {
bool g_video = false, g_image = false, g_ttf = false;
} // namespace

bool SdlLibraries::InitVideo()
{
    if (g_video || SDL_WasInit(SDL_INIT_VIDEO)) return g_video = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video subsystem: ") + SDL_GetError());
        return false;
    }
    return g_video = true;
}

bool SdlLibraries::NoGraphicsDevice()
{
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    // The error_code overloads do not throw; a path that cannot be checked counts as absent.
    // Either node alone makes the answer false.
    return !std::filesystem::exists("/dev/dri", ec) && !std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return false;
#endif
}

bool SdlLibraries::InitImage()
{
    if (g_image) return true;
    // IMG_Init returns the formats that are ready, not zero for success, so the PNG bit itself is
    // tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Error(std::string("Cannot start PNG support: ") + IMG_GetError());
        return false;
    }
    return g_image = true;
}

bool SdlLibraries::InitTtf()
{
    if (g_ttf || TTF_WasInit() > 0) return g_ttf = true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start font rendering: ") + TTF_GetError());
        return false;
    }
    return g_ttf = true;
}

void SdlLibraries::Shutdown()
{
    if (g_ttf) TTF_Quit();
    if (g_image) IMG_Quit();
    if (g_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Cleared flags turn a second Shutdown into a no-op and let the Init calls start everything
    // again.
    g_ttf = g_image = g_video = false;
}

} // namespace engine
