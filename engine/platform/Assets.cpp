#include "engine/platform/Assets.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {
std::string& RootDir()
{
    static std::string root = ".";
    return root;
}
} // namespace

void Assets::SetRoot(const std::string& dir)
{
    std::string d = dir.empty() ? std::string(".") : dir;
    while (d.size() > 1 && (d.back() == '/' || d.back() == '\\')) d.pop_back();
    RootDir() = d;
}

const std::string& Assets::Root() { return RootDir(); }

std::string Assets::Path(const std::string& rel)
{
    if (!rel.empty() && (rel[0] == '/' || rel[0] == '\\')) return rel;
    const std::string& root = RootDir();
    std::string p;
    p.reserve(root.size() + 1 + rel.size());
    p += root;
    p += '/';
    p += rel;
    return p;
}

bool Assets::Exists(const std::string& rel)
{
    if (rel.empty()) return false;
    SDL_RWops* rw = SDL_RWFromFile(Path(rel).c_str(), "rb");
    if (!rw) return false;
    // A folder opens on some platforms (with a size, even); it is not an asset, and reading tells.
    const Sint64 size = SDL_RWsize(rw);
    char byte;
    const bool ok = size == 0 || (size > 0 && SDL_RWread(rw, &byte, 1, 1) == 1);
    SDL_RWclose(rw);
    return ok;
}

bool Assets::ReadText(const std::string& rel, std::string& out) { return ReadFile(Path(rel), out); }

bool Assets::ReadFile(const std::string& fullPath, std::string& out)
{
    out.clear();
    SDL_RWops* rw = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!rw) return false;
    // The reported size is only a hint (a folder reports one, too); read until the end.
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0 && size < (Sint64(1) << 30)) out.reserve(static_cast<size_t>(size));
    char chunk[16384];
    size_t n;
    while ((n = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0) out.append(chunk, n);
    SDL_RWclose(rw);
    const bool ok = !out.empty() || size == 0;
    if (!ok) out.clear();
    return ok;
}

} // namespace engine
