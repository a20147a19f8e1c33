// Every picture the catalogues and screens name must be on disk and come out of the SVG rasteriser
// as something visible: a missing file, a size the sprite loader cannot read, or an element the
// rasteriser silently drops would otherwise show up only as an empty hole on a phone.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureCache.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string AssetRoot() { return QUORVANE_ASSETS; }

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Json ReadJson(const std::string& name) { return Json::parse(ReadText(fs::path(AssetRoot()) / name)); }

// Every string value under `node` that names an SVG picture, wherever the catalogue keeps it.
void CollectSvgPaths(const Json& node, std::set<std::string>& out)
{
    if (node.is_string()) {
        const std::string s = node.get<std::string>();
        if (s.rfind("svg/", 0) == 0) out.insert(s);
    } else if (node.is_array() || node.is_object()) {
        for (const auto& child : node) CollectSvgPaths(child, out);
    }
}

std::set<std::string> CataloguePaths()
{
    std::set<std::string> paths;
    for (const char* file : {"cards.json", "enemies.json"}) CollectSvgPaths(ReadJson(file), paths);
    return paths;
}

// What the game's rasteriser cannot draw; it skips these without a word, so a picture that
// leans on one renders wrong instead of failing.
const char* const kUnsupported[] = {"<filter", "<mask", "<clipPath", "<text", "<use", "<style", "<image", "class="};

// The file exists, declares a natural size the sprite loader reads, rasterises at that size and
// leaves at least one pixel that is not fully transparent.
::testing::AssertionResult LoadsAsPicture(const std::string& rel)
{
    const fs::path full = fs::path(AssetRoot()) / rel;
    if (!fs::is_regular_file(full)) return ::testing::AssertionFailure() << rel << ": no such file";
    const std::string text = ReadText(full);
    for (const char* bad : kUnsupported)
        if (text.find(bad) != std::string::npos)
            return ::testing::AssertionFailure() << rel << ": uses " << bad << ", which the rasteriser ignores";
    engine::Vec2 size;
    if (!engine::Sprites::ReadSvgSize(text, size) || size.x <= 0.f || size.y <= 0.f)
        return ::testing::AssertionFailure() << rel << ": no readable natural size";
    SDL_Surface* loaded = IMG_Load(full.string().c_str());
    if (!loaded) return ::testing::AssertionFailure() << rel << ": IMG_Load failed: " << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return ::testing::AssertionFailure() << rel << ": could not convert the surface";
    const int w = s->w, h = s->h;
    bool visible = false;
    for (int y = 0; y < h && !visible; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0) {
                visible = true;
                break;
            }
    }
    SDL_FreeSurface(s);
    if (w <= 0 || h <= 0) return ::testing::AssertionFailure() << rel << ": empty surface";
    if (std::abs(w - static_cast<int>(std::lround(size.x))) > 1 || std::abs(h - static_cast<int>(std::lround(size.y))) > 1)
        return ::testing::AssertionFailure() << rel << ": rasterised " << w << "x" << h << " but declares " << size.x
                                             << "x" << size.y;
    if (!visible) return ::testing::AssertionFailure() << rel << ": draws nothing";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(SvgAssets, EveryCataloguePictureLoads)
{
    const std::set<std::string> paths = CataloguePaths();
    // Thirty cards, eight clients with five pictures each, the intent icons: a much smaller set
    // means the walk missed the catalogue's pictures, not that they are fine.
    ASSERT_GE(paths.size(), 70u);
    for (const std::string& p : paths) EXPECT_TRUE(LoadsAsPicture(p));
}

TEST(SvgAssets, EveryHairRigHasItsPieces)
{
    const Json enemies = ReadJson("enemies.json");
    std::set<std::string> hairs;
    for (const auto& enemy : enemies.at("enemies")) hairs.insert(enemy.at("Hair").get<std::string>());
    ASSERT_FALSE(hairs.empty());
    const fs::path dir = fs::path(AssetRoot()) / "svg" / "hair";
    for (const std::string& hair : hairs) {
        std::vector<std::string> pieces;
        if (fs::is_directory(dir))
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind(hair + "_", 0) == 0 && entry.path().extension() == ".svg")
                    pieces.push_back("svg/hair/" + name);
            }
        EXPECT_GE(pieces.size(), 3u) << hair << " needs at least three hair pieces under svg/hair/";
        for (const std::string& p : pieces) EXPECT_TRUE(LoadsAsPicture(p));
    }
}

TEST(SvgAssets, ScreenPicturesLoad)
{
    const char* const kScreens[] = {
        "svg/chair/chair.svg",         "svg/chair/chair_arm.svg",      "svg/player/player.svg",
        "svg/player/player_attack.svg", "svg/player/player_guard.svg", "svg/player/player_hurt.svg",
        "svg/demons/style.svg",        "svg/demons/style_action.svg",  "svg/demons/lush.svg",
        "svg/demons/lush_action.svg",  "svg/demons/dye.svg",           "svg/demons/dye_action.svg",
        "svg/poses/style.svg",         "svg/poses/lush.svg",           "svg/poses/dye.svg",
        "svg/poses/none.svg",          "svg/ui/card_attack.svg",       "svg/ui/card_defense.svg",
        "svg/ui/card_status.svg",      "svg/ui/card_pose_style.svg",   "svg/ui/card_pose_lush.svg",
        "svg/ui/card_pose_dye.svg",    "svg/ui/card_pose_none.svg",    "svg/ui/card_reward.svg",
        "svg/ui/cost_gem.svg",         "svg/ui/gear.svg",              "svg/ui/deck.svg",
        "svg/ui/heart.svg",            "svg/ui/shield.svg",            "svg/ui/mana.svg",
        "svg/ui/bar_back.svg",         "svg/ui/bar_fill.svg",          "svg/ui/rune_vertex.svg",
        "svg/ui/end_turn.svg",         "svg/calendar/day.svg",         "svg/status/burn.svg",
        "svg/status/paralysis.svg",    "svg/status/spikes.svg",        "svg/status/weak.svg",
        "svg/status/vulnerable.svg",   "svg/status/block.svg",         "svg/status/delayed_heal.svg",
        "svg/intents/attack.svg",      "svg/intents/defense.svg",      "svg/intents/status.svg",
        "svg/ui/glow.svg",
    };
    for (const char* p : kScreens) EXPECT_TRUE(LoadsAsPicture(p));
}
