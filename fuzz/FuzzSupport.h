// Shared by the fuzz harnesses: the input as text, and the game's own asset files read once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A file of the asset folder the harnesses were built against.
inline std::string AssetText(const std::string& name)
{
    std::ifstream in(std::string(QUORVANE_SOURCE_ASSETS) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A broken property is a finding: stop with a message libFuzzer keeps beside the input.
[[noreturn]] inline void Broken(const char* what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
