// Shows a screenshot as a player with red-green colour blindness sees it, so a screen can be checked for
// anything told by colour alone. Each pixel is taken to linear light, passed through the simulation
// matrix of full protanopia or deuteranopia (Machado, Oliveira and Fernandes, 2009) and brought back.
// usage: quorvane_colour_sim protanopia|deuteranopia IN.png OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using Matrix = float[3][3];

constexpr Matrix Protanopia = {{0.152286f, 1.052583f, -0.204868f},
                               {0.114503f, 0.786281f, 0.099216f},
                               {-0.003882f, -0.048116f, 1.051998f}};
constexpr Matrix Deuteranopia = {{0.367322f, 0.860646f, -0.227968f},
                                 {0.280085f, 0.672501f, 0.047413f},
                                 {-0.011820f, 0.042940f, 0.968881f}};

float ToLinear(Uint8 v)
{
    const float c = static_cast<float>(v) / 255.f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Uint8 ToScreen(float c)
{
    c = std::clamp(c, 0.f, 1.f);
    const float s = c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
    return static_cast<Uint8>(std::lround(s * 255.f));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "protanopia") != 0 && std::strcmp(argv[1], "deuteranopia") != 0)) {
        std::fprintf(stderr, "usage: %s protanopia|deuteranopia IN.png OUT.png\n", argv[0]);
        return 2;
    }
    const Matrix& m = std::strcmp(argv[1], "protanopia") == 0 ? Protanopia : Deuteranopia;
    SDL_Surface* loaded = IMG_Load(argv[2]);
    if (!loaded) {
        std::fprintf(stderr, "%s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!image) {
        std::fprintf(stderr, "%s: %s\n", argv[2], SDL_GetError());
        return 1;
    }
    // A table from each 8-bit level to linear light: a screenshot has millions of pixels.
    float linear[256];
    for (int v = 0; v < 256; ++v) linear[v] = ToLinear(static_cast<Uint8>(v));
    SDL_LockSurface(image);
    for (int y = 0; y < image->h; ++y) {
        Uint8* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            Uint8* p = row + 4 * x;
            const float rgb[3] = {linear[p[0]], linear[p[1]], linear[p[2]]};
            for (int c = 0; c < 3; ++c) p[c] = ToScreen(m[c][0] * rgb[0] + m[c][1] * rgb[1] + m[c][2] * rgb[2]);
        }
    }
    SDL_UnlockSurface(image);
    const int saved = IMG_SavePNG(image, argv[3]);
    SDL_FreeSurface(image);
    if (saved != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
