// Where the game's data files live. The root is set once at start-up (next to the executable, or a
// test's own folder); every asset is then named by its path relative to that root, e.g.
// "svg/cards/slash.svg". Reads go through SDL's file layer so the same code works on phones and in
// the browser build.
#pragma once
#include <string>

namespace engine {

class Assets {
public:
    static void SetRoot(const std::string& dir);   // trailing slash optional
    static const std::string& Root();
    // Full path of an asset; an absolute path is passed through unchanged.
    static std::string Path(const std::string& rel);
    // Whether the asset file can be opened, so a start-up check can name what is missing.
    static bool Exists(const std::string& rel);
    // Reads a whole asset file; false (and `out` emptied) when it cannot be read.
    static bool ReadText(const std::string& rel, std::string& out);
    // The same for a file named by its full path (fonts come from outside the asset tree in tests).
    static bool ReadFile(const std::string& fullPath, std::string& out);
};

} // namespace engine
