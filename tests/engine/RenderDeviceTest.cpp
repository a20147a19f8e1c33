// The drawing back end off-screen: pictures, text and lines end up as the right pixels, the caches
// rasterise only when they must, and a frame nobody looks at draws nothing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Presenter.h"
#include "engine/ui/UI.h"
#include "engine/platform/Assets.h"
#include "engine/render/Polyline.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
const Color kBackground{0.1f, 0.1f, 0.12f, 1.f};

const char* kRedSvg = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- <svg width="1" height="1"> inside a comment does not count -->
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
</svg>)";
const char* kBlueSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 50">
  <rect x="0" y="0" width="50" height="50" fill="#0000ff"/></svg>)";
const char* kDotSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <circle cx="50" cy="50" r="50" fill="#0000ff"/></svg>)";
const char* kHalvesSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
  <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
  <rect x="100" y="0" width="100" height="100" fill="#00ff00"/></svg>)";

struct Rgb {
    float r, g, b;
};

Rgb ToRgb(Color c) { return {c.r, c.g, c.b}; }

bool Near(Rgb a, Rgb b, float tol = 0.06f)
{
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

::testing::AssertionResult HasColor(Rgb got, Rgb want, float tol = 0.06f)
{
    if (Near(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// A PNG read back from disk, so the check covers what SavePNG wrote.
class Png {
public:
    explicit Png(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            _s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Png()
    {
        if (_s) SDL_FreeSurface(_s);
    }
    bool Ok() const { return _s != nullptr; }
    int W() const { return _s->w; }
    int H() const { return _s->h; }
    Rgb At(int x, int y) const
    {
        const Uint32 p = static_cast<const Uint32*>(_s->pixels)[y * (_s->pitch / 4) + x];
        return {((p >> 16) & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, (p & 0xFF) / 255.f};
    }
    // Whether some pixel in the rectangle satisfies `pred`.
    template <class P> bool Any(const PixelRect& r, P pred) const
    {
        for (int y = static_cast<int>(r.Y); y < static_cast<int>(r.Bottom()); ++y)
            for (int x = static_cast<int>(r.X); x < static_cast<int>(r.Right()); ++x)
                if (x >= 0 && y >= 0 && x < W() && y < H() && pred(At(x, y))) return true;
        return false;
    }

private:
    SDL_Surface* _s = nullptr;
};

class RenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false, false);
        _oldRoot = Assets::Root();
        TempDir::Write(_dir / "red.svg", kRedSvg);
        TempDir::Write(_dir / "blue.svg", kBlueSvg);
        TempDir::Write(_dir / "halves.svg", kHalvesSvg);
        TempDir::Write(_dir / "dot.svg", kDotSvg);
        TempDir::Write(_dir / "broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>");
        Assets::SetRoot(_dir.Path());
        Sprites::Clear();
        Fonts::SetFiles(std::string(kFontDir) + "DejaVuSans.ttf", std::string(kFontDir) + "DejaVuSans-Bold.ttf");
        ASSERT_TRUE(_device.OpenOffscreen(640, 360));
    }
    void TearDown() override
    {
        _device.Close();
        Sprites::Clear();
        Assets::SetRoot(_oldRoot);
    }
    SpritePtr Load(const std::string& path)
    {
        SpritePtr s = Sprites::Load(path);
        EXPECT_TRUE(s) << path;
        return s;
    }
    // One frame of the scene's draw list onto the device; its draw calls.
    int DrawScene()
    {
        RenderSystem::Build();
        Present(RenderSystem::Current(), _device);
        const int calls = _device.DrawCallCount();
        _device.EndFrame();
        return calls;
    }
    static DrawQuad Quad(float x, float y, float w, float h)
    {
        DrawQuad q;
        q.Dest = PixelRect(x, y, w, h);
        return q;
    }
    // The screen of sw × sh pixels with the picture copied onto it at its own size; ends the frame.
    std::vector<Uint32> ShownWhole(const Texture& tex, int sw, int sh)
    {
        DrawQuad whole = Quad(0, 0, static_cast<float>(tex.Width()), static_cast<float>(tex.Height()));
        whole.Blend = BlendMode::None;
        EXPECT_TRUE(_device.DrawTexture(tex, whole));
        std::vector<Uint32> shown(static_cast<size_t>(sw) * sh);
        EXPECT_EQ(SDL_RenderReadPixels(_device.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), sw * 4), 0);
        _device.EndFrame();
        return shown;
    }
    // The picture made whole at w × h by the image library itself, in the screen's order.
    static SDL_Surface* MadeWhole(const std::string& svg, int w, int h)
    {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* made = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        SDL_Surface* converted = made ? SDL_ConvertSurfaceFormat(made, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (made) SDL_FreeSurface(made);
        return converted;
    }

    TempDir _dir;
    std::string _oldRoot;
    RenderDevice _device;
};

} // namespace

TEST_F(RenderDeviceTest, SceneComesOutAsExpectedPixels)
{
    SpritePtr red = Load("red.svg"), blue = Load("blue.svg"), halves = Load("halves.svg");
    ASSERT_TRUE(red && blue && halves);
    EXPECT_TRUE(_device.IsHeadless());
    EXPECT_EQ(_device.ScreenSize(), Vec2(640, 360));

    _device.BeginFrame(kBackground);
    EXPECT_TRUE(_device.DrawSprite(*red, Quad(40, 40, 100, 100)));
    DrawQuad turned = Quad(200, 40, 100, 100);
    turned.RotationDeg = 45.f;
    EXPECT_TRUE(_device.DrawSprite(*blue, turned));
    DrawQuad rightHalf = Quad(340, 40, 100, 100);
    rightHalf.HasSource = true;
    rightHalf.Source = PixelRect(0.5f, 0.f, 0.5f, 1.f);
    EXPECT_TRUE(_device.DrawSprite(*halves, rightHalf));
    DrawQuad faded = Quad(460, 40, 60, 60);
    faded.Tint = Color(1, 1, 1, 0.5f);
    EXPECT_TRUE(_device.DrawSprite(*red, faded));
    DrawQuad clipped = Quad(540, 40, 80, 80);
    clipped.HasClip = true;
    clipped.Clip = PixelRect(540, 40, 40, 80);
    EXPECT_TRUE(_device.DrawSprite(*red, clipped));
    EXPECT_FALSE(_device.DrawSprite(*red, Quad(2000, 40, 100, 100))); // off screen: not sent

    TextStyle style;
    style.FontSize = 40.f;
    const std::string label = "<b>Bold</b> <color=#00C000ff>green</color> text";
    const PixelRect labelBox(40, 170, 560, 60);
    EXPECT_TRUE(_device.Texts().Draw(label, style, labelBox));
    const std::string gameText = "Deal <b><color=#6B02F5ff>8</b></color> damage";
    const PixelRect gameBox(40, 230, 400, 50);
    EXPECT_TRUE(_device.Texts().Draw(gameText, style, gameBox));

    std::vector<Vertex> verts;
    std::vector<int> idx;
    PolylineStyle line;
    line.Width = 12.f;
    line.StartColor = Color(1, 1, 0, 1);
    line.EndColor = Color(0, 1, 1, 1);
    line.CapVertices = 6;
    const std::vector<Vec2> points{{380, 320}, {480, 290}, {600, 320}};
    ASSERT_GT(BuildPolyline(points, line, verts, idx), 0);
    EXPECT_TRUE(_device.DrawGeometry(verts, idx));
    EXPECT_EQ(_device.DrawCallCount(), 8);
    _device.EndFrame();
    EXPECT_EQ(_device.DrawCallCount(), 8); // still readable after the frame

    const std::string shot = _dir / "scene.png";
    ASSERT_TRUE(_device.SavePNG(shot));
    // For a look with one's own eyes: QUORVANE_RENDER_SHOT=/some/file.png keeps a copy.
    if (const char* keep = std::getenv("QUORVANE_RENDER_SHOT"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    Png png(shot);
    ASSERT_TRUE(png.Ok());
    ASSERT_EQ(png.W(), 640);
    ASSERT_EQ(png.H(), 360);
    const Rgb bg = ToRgb(kBackground);
    const Rgb pureRed{1, 0, 0}, pureBlue{0, 0, 1}, pureGreen{0, 1, 0};

    EXPECT_TRUE(HasColor(png.At(90, 90), pureRed));
    EXPECT_TRUE(HasColor(png.At(42, 42), pureRed));
    EXPECT_TRUE(HasColor(png.At(145, 90), bg));
    // Turned by 45°: the diamond reaches further up than the square did, and its corner is gone.
    EXPECT_TRUE(HasColor(png.At(250, 90), pureBlue));
    EXPECT_TRUE(HasColor(png.At(250, 32), pureBlue));
    EXPECT_TRUE(HasColor(png.At(295, 45), bg));
    // Only the green half of the picture was taken.
    EXPECT_TRUE(HasColor(png.At(345, 90), pureGreen));
    EXPECT_TRUE(HasColor(png.At(435, 90), pureGreen));
    // Half alpha over the background.
    EXPECT_TRUE(HasColor(png.At(490, 70), {0.55f, 0.05f, 0.06f}, 0.03f));
    // The clip keeps the right half untouched.
    EXPECT_TRUE(HasColor(png.At(560, 80), pureRed));
    EXPECT_TRUE(HasColor(png.At(600, 80), bg));

    // The coloured word is green where the layout put it, the bold word white, and the game's
    // out-of-order tags still colour the "8".
    const RenderedText* text = _device.Texts().Get(label, style, {labelBox.W, labelBox.H});
    ASSERT_TRUE(text);
    ASSERT_EQ(text->Layout.Lines.size(), 1u);
    const auto& runs = text->Layout.Lines[0].Runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[2].Text, "green");
    auto runRect = [&](const TextRun& r, const PixelRect& box) {
        return PixelRect(box.X + r.X, box.Y + text->Layout.Lines[0].Y, r.Width, text->Layout.Lines[0].Height);
    };
    const auto greenish = [](Rgb c) { return c.g > 0.6f && c.r < 0.25f && c.b < 0.25f; };
    const auto whitish = [](Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
    EXPECT_TRUE(png.Any(runRect(runs[2], labelBox), greenish));
    EXPECT_FALSE(png.Any(runRect(runs[2], labelBox), whitish));
    EXPECT_TRUE(png.Any(runRect(runs[0], labelBox), whitish));
    EXPECT_FALSE(png.Any(runRect(runs[0], labelBox), greenish));
    const auto purplish = [](Rgb c) { return c.b > 0.7f && c.r > 0.3f && c.r < 0.55f && c.g < 0.15f; };
    EXPECT_TRUE(png.Any(PixelRect(gameBox.X, gameBox.Y, gameBox.W, gameBox.H), purplish));

    // The line runs from yellow to cyan, with round ends and nothing beside it.
    EXPECT_TRUE(HasColor(png.At(376, 321), {1, 1, 0}, 0.1f));
    EXPECT_TRUE(HasColor(png.At(603, 320), {0, 1, 1}, 0.1f));
    EXPECT_TRUE(HasColor(png.At(480, 310), bg));
    const Rgb mid = png.At(480, 291);
    EXPECT_GT(mid.r, 0.3f);
    EXPECT_GT(mid.b, 0.3f);

    // Reading the target directly agrees with the file.
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(90, 90)), pureRed));
}

TEST_F(RenderDeviceTest, DisabledDrawingCostsNothing)
{
    SpritePtr red = Load("red.svg");
    _device.SetDrawingEnabled(false);
    const long before = _device.FrameNumber();
    _device.BeginFrame(kBackground);
    EXPECT_FALSE(_device.DrawSprite(*red, Quad(0, 0, 100, 100)));
    EXPECT_EQ(_device.Textures().Get(*red, 100, 100), nullptr);
    EXPECT_EQ(_device.Texts().Get("Your Turn!", TextStyle{}, {400, 100}), nullptr);
    EXPECT_FALSE(_device.DrawRect(PixelRect(0, 0, 10, 10), true, Color::White()));
    _device.EndFrame();
    EXPECT_EQ(_device.FrameNumber(), before + 1);
    EXPECT_EQ(_device.DrawCallCount(), 0);
    EXPECT_EQ(_device.Textures().RasterCount(), 0);
    EXPECT_EQ(_device.Texts().RenderCount(), 0);
    // Layout still answers without pixels.
    EXPECT_GT(LayoutText("Your Turn!", TextStyle{}, {0, 0}).Extent.W, 0.f);
}

TEST_F(RenderDeviceTest, TweeningSizeReusesOneBucket)
{
    SpritePtr red = Load("red.svg");
    for (int i = 0; i <= 20; ++i) {
        const float size = 100.f + i * 1.25f; // 100 → 125 px, like a punch tween
        _device.BeginFrame(kBackground);
        EXPECT_TRUE(_device.DrawSprite(*red, Quad(10, 10, size, size)));
        _device.EndFrame();
    }
    EXPECT_EQ(_device.Textures().RasterCount(), 1);
    _device.BeginFrame(kBackground);
    _device.DrawSprite(*red, Quad(10, 10, 300, 300));
    _device.EndFrame();
    EXPECT_EQ(_device.Textures().RasterCount(), 2);
    // The bigger raster is the one drawn: a texture at least as large as the drawn size.
    const Texture* big = _device.Textures().Get(*red, 300, 300);
    ASSERT_TRUE(big);
    EXPECT_GE(big->Width(), 300);
}

TEST(RenderTextureBucket, CoversTheSizeWithBoundedWaste)
{
    struct Case {
        float px;
        int bucket;
    };
    const Case cases[] = {{0.f, 0},     {1.f, 8},       {8.f, 8},     {8.5f, 16},  {64.f, 64},  {65.f, 96},
                          {100.f, 128}, {256.f, 256},   {257.f, 320}, {321.f, 416}, {5000.f, 4096}};
    for (const Case& c : cases) EXPECT_EQ(TextureCache::Bucket(c.px), c.bucket) << c.px;
    int previous = 0;
    for (int px = 1; px <= TextureCache::MaxTextureSide; ++px) {
        const int b = TextureCache::Bucket(static_cast<float>(px));
        ASSERT_GE(b, px);
        ASSERT_LE(b, px * 1.25f + 32.f) << px;
        ASSERT_GE(b, previous);
        previous = b;
    }
}

// Full-screen art is drawn at the screen's size; rasterising it at the next step would cost up to
// half as many pixels again in time and memory.
TEST(RenderTextureBucket, TheScreensLongestSideIsAStepOfItsOwn)
{
    struct Case {
        float px;
        int screen, bucket;
    };
    const Case cases[] = {
        {1280.f, 1280, 1280}, {1200.f, 1280, 1280}, {1281.f, 1280, 1408}, {1000.f, 1280, 1120},
        {200.f, 1280, 224},   {1920.f, 1920, 1920}, {1760.f, 1920, 1760}, {1761.f, 1920, 1920}, {2340.f, 2340, 2340},
        {1280.f, 0, 1408},
    };
    for (const Case& c : cases) EXPECT_EQ(TextureCache::Bucket(c.px, c.screen), c.bucket) << c.px << " on " << c.screen;
}

TEST_F(RenderDeviceTest, TextureBudgetFollowsTheScreenSize)
{
    struct Case {
        int w, h;
        size_t pictures, texts;
    };
    const Case cases[] = {
        {640, 360, size_t{16} << 20, size_t{4} << 20},            // small screens keep a floor
        {1920, 1080, 4u * 1920u * 1080u * 4u, 1920u * 1080u * 4u}, // four screens' worth of pixels, one of texts
        {2340, 1080, 4u * 2340u * 1080u * 4u, 2340u * 1080u * 4u},
        {4096, 2160, size_t{64} << 20, size_t{16} << 20},         // and a ceiling
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(_device.OpenOffscreen(c.w, c.h));
        EXPECT_EQ(_device.Textures().BudgetBytes(), c.pictures) << c.w << "x" << c.h;
        EXPECT_EQ(_device.Texts().BudgetBytes(), c.texts) << c.w << "x" << c.h;
    }
}

// After a scene change the first frame drawn shows what the screen now needs: pictures and texts
// it did not draw belonged to the scene that is gone and are freed.
TEST_F(RenderDeviceTest, PicturesOfAGoneSceneAreFreed)
{
    Engine::Shutdown();
    SceneManager::RegisterScene(0, "first", [] { GameObject::Create("a"); });
    SceneManager::RegisterScene(1, "second", [] { GameObject::Create("b"); });
    SceneManager::LoadScene(0);
    Engine::Frame(1.f / 60);
    SpritePtr red = Load("red.svg"), blue = Load("blue.svg");
    TextureCache& cache = _device.Textures();
    auto drawFrame = [&](bool withRed, const char* text) {
        _device.BeginFrame(kBackground);
        if (withRed) ASSERT_TRUE(_device.DrawSprite(*red, Quad(0, 0, 100, 100)));
        ASSERT_TRUE(_device.DrawSprite(*blue, Quad(100, 0, 100, 100)));
        EXPECT_TRUE(_device.Texts().Draw(text, TextStyle{}, PixelRect(10, 200, 300, 40)));
        _device.EndFrame();
    };
    drawFrame(true, "first scene");
    drawFrame(true, "first scene");
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(_device.Texts().Count(), 1);

    SceneManager::LoadScene(1);
    Engine::Frame(1.f / 60);
    drawFrame(false, "second scene");
    EXPECT_EQ(cache.Count(), 1) << "only what the new scene drew stays";
    EXPECT_EQ(cache.BytesUsed(), cache.Get(*blue, 100, 100)->Bytes());
    EXPECT_EQ(_device.Texts().Count(), 1);
    const long rasters = cache.RasterCount();
    drawFrame(false, "second scene");
    EXPECT_EQ(cache.RasterCount(), rasters) << "what the new scene draws is kept";
    Engine::Shutdown();
}

// With the atlas on, small pictures and texts share a page; when their scene goes, so do they, and
// the page they were on.
TEST_F(RenderDeviceTest, APageOfTheAtlasGoesWithItsScene)
{
    Engine::Shutdown();
    _device.SetAtlas(true);
    SceneManager::RegisterScene(0, "first", [] { GameObject::Create("a"); });
    SceneManager::RegisterScene(1, "second", [] { GameObject::Create("b"); });
    SceneManager::LoadScene(0);
    Engine::Frame(1.f / 60);
    SpritePtr red = Load("red.svg"), blue = Load("blue.svg");
    auto drawFrame = [&](bool small) {
        _device.BeginFrame(kBackground);
        if (small) {
            ASSERT_TRUE(_device.DrawSprite(*red, Quad(0, 0, 100, 100)));
            EXPECT_TRUE(_device.Texts().Draw("first scene", TextStyle{}, PixelRect(10, 200, 300, 40)));
        } else {
            ASSERT_TRUE(_device.DrawSprite(*blue, Quad(0, 0, 600, 300))); // too big for a page
        }
        _device.EndFrame();
    };
    drawFrame(true);
    drawFrame(true);
    const Texture* picture = _device.Textures().Get(*red, 100, 100);
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->Page(), nullptr);
    EXPECT_EQ(_device.AtlasPages(), 1) << "the picture and the text share a page";

    SceneManager::LoadScene(1);
    Engine::Frame(1.f / 60);
    drawFrame(false);
    EXPECT_EQ(_device.Textures().Count(), 1);
    EXPECT_EQ(_device.Texts().Count(), 0);
    EXPECT_EQ(_device.AtlasPages(), 0) << "the gone scene's page is freed";
    drawFrame(false);
    EXPECT_EQ(_device.AtlasPages(), 0);
    Engine::Shutdown();
}

// Before a frame is drawn its missing pictures are made together; when a scene came or went, the
// gone scene's pictures go first, so the two screens' pictures are never all held at once.
TEST_F(RenderDeviceTest, AFramesPicturesAreMadeTogetherAfterTheGoneScenesGo)
{
    Engine::Shutdown();
    SceneManager::RegisterScene(0, "first", [] { GameObject::Create("a"); });
    SceneManager::RegisterScene(1, "second", [] { GameObject::Create("b"); });
    SceneManager::LoadScene(0);
    Engine::Frame(1.f / 60);
    SpritePtr red = Load("red.svg"), blue = Load("blue.svg"), halves = Load("halves.svg"), dot = Load("dot.svg");
    TextureCache& cache = _device.Textures();
    _device.BeginFrame(kBackground);
    cache.Prepare({{red.get(), 100, 100, true}, {blue.get(), 100, 100, true}}, _device.ScenesChangedSinceDrawn());
    EXPECT_EQ(cache.RasterCount(), 2);
    ASSERT_TRUE(_device.DrawSprite(*red, Quad(0, 0, 100, 100)));
    ASSERT_TRUE(_device.DrawSprite(*blue, Quad(100, 0, 100, 100)));
    _device.EndFrame();
    EXPECT_EQ(cache.RasterCount(), 2) << "drawing found them made";

    SceneManager::LoadScene(1);
    Engine::Frame(1.f / 60);
    _device.BeginFrame(kBackground);
    ASSERT_TRUE(_device.ScenesChangedSinceDrawn());
    const std::vector<TextureCache::Request> next = {{blue.get(), 100, 100, true},
                                                     {halves.get(), 200, 100, true},
                                                     {dot.get(), 50, 50, false},
                                                     {dot.get(), 50, 50, false}};
    cache.Prepare(next, true);
    EXPECT_EQ(cache.Count(), 3) << "the red one went before the new ones came";
    EXPECT_EQ(cache.RasterCount(), 4) << "the blue one was kept, the dot made once";
    ASSERT_TRUE(_device.DrawSprite(*halves, Quad(0, 0, 200, 100)));
    ASSERT_TRUE(_device.DrawSprite(*dot, Quad(200, 0, 50, 50)));
    _device.EndFrame();
    EXPECT_EQ(cache.RasterCount(), 4);
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(150, 50)), {0, 1, 0}));
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(225, 25)), {0, 0, 1}));
    Engine::Shutdown();
}

// A world canvas drawn as one picture (a card of the fan) shows what its parts would, wherever it is
// turned; it is drawn into its picture again only when a part changes, and draws its parts when one
// lies far outside its rectangle.
TEST_F(RenderDeviceTest, ACanvasDrawnAsOnePictureRedrawsOnlyWhenItChanges)
{
    Engine::Shutdown();
    const Vec2 oldScreen = Input::ScreenSize();
    Input::SetScreenSize({640, 360});
    GameObject* card = GameObject::Create("Card");
    auto* rect = card->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 100};
    card->transform().localPosition = {320, 180, 0};
    auto* canvas = card->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::World;
    canvas->drawnAsOnePicture = true;
    Image* back = CreateUIObject("Back", card, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    back->sprite = Load("red.svg");
    Image* mark = CreateUIObject("Mark", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 0}, {40, 40})->AddComponent<Image>();
    mark->color = Color(0, 0, 1, 1);
    GameObject* gem = CreateUIObject("Gem", card, {0, 1}, {0, 1}, {0, 0}, {30, 30}); // sticks out of a corner
    gem->AddComponent<Image>()->color = Color(0, 1, 0, 1);
    auto at = [&](float x, float y) { return ToRgb(_device.ReadPixel(static_cast<int>(x), static_cast<int>(360 - y))); };

    EXPECT_EQ(DrawScene(), 4) << "three parts into the picture, the picture onto the screen";
    EXPECT_TRUE(HasColor(at(300, 180), {1, 0, 0}));
    EXPECT_TRUE(HasColor(at(380, 180), {0, 0, 1}));
    EXPECT_TRUE(HasColor(at(215, 235), {0, 1, 0})) << "the part outside the rectangle is in the picture";
    EXPECT_EQ(DrawScene(), 1) << "nothing changed";
    card->transform().localRotation = 90.f; // a quarter turn anticlockwise: the mark goes up
    EXPECT_EQ(DrawScene(), 1) << "turning the card does not change its picture";
    EXPECT_TRUE(HasColor(at(320, 240), {0, 0, 1}));
    EXPECT_TRUE(HasColor(at(320, 130), {1, 0, 0}));
    mark->color = Color(0, 1, 1, 1);
    EXPECT_EQ(DrawScene(), 4) << "a part changed";
    EXPECT_TRUE(HasColor(at(320, 240), {0, 1, 1}));
    gem->transform().rect()->anchoredPosition = {-400, 0};
    EXPECT_EQ(DrawScene(), 3) << "a part far outside: the parts are drawn as they are";
    EXPECT_TRUE(HasColor(at(320, 240), {0, 1, 1}));
    Engine::Shutdown();
    Input::SetScreenSize(oldScreen);
}

// The software renderer turns a picture afresh at each draw; a card that stands turned is turned
// once into a picture of its own, which must give the screen exactly the pixels the turn does.
TEST_F(RenderDeviceTest, ACardStandingTurnedIsTurnedOnceIntoTheSamePixels)
{
    Engine::Shutdown();
    const Vec2 oldScreen = Input::ScreenSize();
    Input::SetScreenSize({640, 360});
    GameObject* card = GameObject::Create("Card");
    card->AddComponent<RectTransform>()->sizeDelta = {150, 200};
    card->transform().localPosition = {320.3f, 180.6f, 0};
    card->transform().localRotation = 12.f;
    auto* canvas = card->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::World;
    canvas->drawnAsOnePicture = true;
    CreateUIObject("Back", card, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>()->sprite = Load("dot.svg");
    Image* face = CreateUIObject("Face", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 30}, {60, 40})->AddComponent<Image>();
    face->color = Color(1, 0.5f, 0, 0.6f);
    auto screen = [&] {
        std::vector<Uint32> p(640 * 360);
        SDL_RenderReadPixels(_device.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), 640 * 4);
        return p;
    };
    EXPECT_EQ(DrawScene(), 3) << "two parts into the picture, the picture turned onto the screen";
    const std::vector<Uint32> turned = screen();
    EXPECT_EQ(DrawScene(), 2) << "still: turned once into a picture of its own, and that copied";
    EXPECT_EQ(DrawScene(), 1) << "then only copied";
    EXPECT_EQ(screen(), turned);
    card->transform().localRotation = 13.f;
    DrawScene();
    EXPECT_NE(screen(), turned) << "turned further, it is not the old turned picture";
    card->transform().localRotation = 12.f; // back where its turned picture was made
    DrawScene();
    EXPECT_EQ(screen(), turned);
    Engine::Shutdown();
    Input::SetScreenSize(oldScreen);
}

// A widget inside an overlay canvas (a health bar) drawn as one picture: the outer canvas still
// places it, and a see-through part blends onto the screen as it does drawn on its own, not darker
// (its colour was multiplied by its cover once on the way into the picture).
TEST_F(RenderDeviceTest, AWidgetOfAnOverlayCanvasDrawnAsOnePictureLooksLikeItsParts)
{
    Engine::Shutdown();
    const Vec2 oldScreen = Input::ScreenSize();
    Input::SetScreenSize({640, 360});
    GameObject* screen = GameObject::Create("Screen");
    auto* root = screen->AddComponent<Canvas>();
    root->referenceWidth = 640;
    root->referenceHeight = 360;
    GameObject* bar = CreateUIObject("Bar", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.4f, 0.3f}, {200, 60});
    CreateUIObject("Back", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    // Half over the bar, half beyond its right end over the screen's background.
    Image* glass = CreateUIObject("Glass", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {60, 40})->AddComponent<Image>();
    glass->color = Color(0, 0, 1, 0.5f);
    const Vec2 points[] = {{320, 180}, {405, 180}, {425, 180}}; // the bar; glass over it; glass beyond it
    auto look = [&] {
        std::vector<Rgb> seen;
        for (Vec2 p : points) seen.push_back(ToRgb(_device.ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y))));
        return seen;
    };
    EXPECT_EQ(DrawScene(), 2);
    const std::vector<Rgb> alone = look();
    EXPECT_TRUE(HasColor(alone[2], {0.05f, 0.05f, 0.56f}));

    bar->AddComponent<Canvas>()->drawnAsOnePicture = true;
    EXPECT_EQ(DrawScene(), 3) << "two parts into the picture, the picture onto the screen";
    EXPECT_EQ(DrawScene(), 1);
    const std::vector<Rgb> asOne = look();
    for (size_t i = 0; i < asOne.size(); ++i) EXPECT_TRUE(HasColor(asOne[i], alone[i], 0.03f)) << "point " << i;
    Engine::Shutdown();
    Input::SetScreenSize(oldScreen);
}

// A picture drawn upright at one size frame after frame is made again at exactly that size, and the
// raster it was drawn with until then goes; one whose size keeps moving, or that is drawn turned,
// stays on its bucket.
TEST_F(RenderDeviceTest, APictureAtRestIsMadeAtItsExactSize)
{
    SpritePtr halves = Load("halves.svg"); // 200 × 100: red left, green right
    TextureCache& cache = _device.Textures();
    struct Case {
        const char* what;
        bool upright, moving, exact;
    };
    const Case cases[] = {
        {"at rest, upright", true, false, true},
        {"its size moving", true, true, false},
        {"turned", false, false, false},
    };
    for (const Case& c : cases) {
        cache.Clear();
        const Texture* tex = nullptr;
        for (int i = 0; i < TextureCache::SettleFrames + 2; ++i) {
            _device.BeginFrame(kBackground);
            const float w = c.moving ? 150.f + static_cast<float>(i % 2) * 2.f : 150.f;
            tex = cache.Get(*halves, w, w / 2, c.upright);
            ASSERT_TRUE(tex) << c.what;
            if (i < TextureCache::SettleFrames - 1) {
                EXPECT_FALSE(tex->PixelExact()) << c.what << ", frame " << i;
            }
            EXPECT_TRUE(_device.DrawTexture(*tex, Quad(10.4f, 20.6f, w, w / 2)));
            _device.EndFrame();
        }
        EXPECT_EQ(tex->PixelExact(), c.exact) << c.what;
        EXPECT_EQ(cache.Count(), 1) << c.what << ": one raster of it is kept";
        if (c.exact) {
            EXPECT_EQ(cache.BytesUsed(), 150u * 75u * 4u);
        }
        EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(80, 50)), {1, 0, 0})) << c.what;
        EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(90, 50)), {0, 1, 0})) << c.what;
    }
}

// A picture whose first raster is already its drawn size (backgrounds are made at the screen's
// size) comes to rest without being rasterised a second time.
TEST_F(RenderDeviceTest, APictureAlreadyMadeAtItsSizeIsNotMadeAgainAtRest)
{
    SpritePtr halves = Load("halves.svg"); // 200 × 100; 160 wide is a size step of its own
    TextureCache& cache = _device.Textures();
    cache.Clear();
    const long before = cache.RasterCount();
    const Texture* tex = nullptr;
    for (int i = 0; i < TextureCache::SettleFrames + 2; ++i) {
        _device.BeginFrame(kBackground);
        tex = cache.Get(*halves, 160.f, 80.f, true);
        ASSERT_TRUE(tex);
        EXPECT_TRUE(_device.DrawTexture(*tex, Quad(10.f, 20.f, 160.f, 80.f)));
        _device.EndFrame();
    }
    EXPECT_TRUE(tex->PixelExact());
    EXPECT_EQ(cache.RasterCount() - before, 1);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(80, 50)), {1, 0, 0}));
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(100, 50)), {0, 1, 0}));
}

// A picture that came to rest at its exact size serves as it is while the screen's shake turns it,
// and while its rest is counted again afterwards, instead of a bucketed raster made and held beside
// it (for the fight's background, twice ten megabytes). Turned, it is filtered; copied pixel for
// pixel again, it is sampled nearest.
TEST_F(RenderDeviceTest, APictureAtRestServesWhileTheScreenShakes)
{
    SpritePtr halves = Load("halves.svg");
    TextureCache& cache = _device.Textures();
    auto draw = [&](bool upright) {
        _device.BeginFrame(kBackground);
        const Texture* tex = cache.Get(*halves, 150.f, 75.f, upright);
        DrawQuad q = Quad(10.f, 20.f, 150.f, 75.f);
        if (!upright) q.RotationDeg = 3.f;
        EXPECT_TRUE(tex && _device.DrawTexture(*tex, q));
        _device.EndFrame();
        return tex;
    };
    const Texture* rest = nullptr;
    for (int i = 0; i < TextureCache::SettleFrames + 2; ++i) rest = draw(true);
    ASSERT_TRUE(rest && rest->PixelExact());
    const long rasters = cache.RasterCount();
    auto filter = [&] {
        SDL_ScaleMode mode = SDL_ScaleModeBest;
        SDL_GetTextureScaleMode(rest->Handle(), &mode);
        return mode;
    };
    EXPECT_EQ(filter(), SDL_ScaleModeNearest);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(draw(false), rest) << "turned, frame " << i;
    EXPECT_EQ(filter(), SDL_ScaleModeLinear);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(draw(true), rest) << "upright again, frame " << i;
    EXPECT_EQ(filter(), SDL_ScaleModeNearest);
    EXPECT_EQ(cache.RasterCount(), rasters);
    EXPECT_EQ(cache.Count(), 1);
}

// A group drawn as one picture (a card) is the target its parts are drawn into; while a tween
// changes its size every frame, its parts keep the screen's size steps instead of being made
// anew every frame at the target's own size.
TEST_F(RenderDeviceTest, PartsOfAGrowingGroupPictureKeepTheirSizeSteps)
{
    SpritePtr red = Load("red.svg");
    TextureCache& cache = _device.Textures();
    const long before = cache.RasterCount();
    for (int i = 0; i < 8; ++i) {
        const int side = 290 + 2 * i; // within one size step (257 to 320 px)
        _device.BeginFrame(kBackground);
        bool redraw = false;
        Texture* group = _device.GroupPicture(1, 0, side, side, redraw);
        ASSERT_TRUE(group);
        ASSERT_TRUE(_device.SetTarget(group));
        EXPECT_TRUE(_device.DrawSprite(*red, Quad(0, 0, static_cast<float>(side), static_cast<float>(side))));
        ASSERT_TRUE(_device.SetTarget(nullptr));
        _device.EndFrame();
    }
    EXPECT_EQ(cache.RasterCount() - before, 1);
}

// A big picture (a background) that a frame is about to draw is made in bands side by side: put
// together they are the picture made whole, across every band's edge, with a view box that does
// not start at the origin.
TEST_F(RenderDeviceTest, ABigPictureMadeInBandsIsThePictureMadeWhole)
{
    const std::string svg = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width='100' height="60" viewBox="10 5 100 60" preserveAspectRatio="xMinYMin">
  <rect x="10" y="5" width="100" height="60" fill="#204060"/>
  <circle cx="60" cy="35" r="27" fill="#e0a030"/>
  <path d="M12 15 L60 25 L20 40 Z" fill="#30c080" fill-opacity="0.5"/>
</svg>)";
    TempDir::Write(_dir / "big.svg", svg);
    const int w = 1400, h = 840; // over a million pixels: made in bands
    ASSERT_TRUE(_device.OpenOffscreen(w, h));
    SpritePtr big = Load("big.svg");
    _device.BeginFrame(kBackground);
    const long banded = _device.Textures().BandedCount();
    _device.Textures().Prepare({{big.get(), static_cast<float>(w), static_cast<float>(h), false}}, false);
    const Texture* tex = _device.Textures().Get(*big, static_cast<float>(w), static_cast<float>(h));
    ASSERT_TRUE(tex);
    EXPECT_EQ(_device.Textures().BandedCount(), banded + 1);
    ASSERT_EQ(tex->Width(), w);
    ASSERT_EQ(tex->Height(), h);
    EXPECT_TRUE(tex->Opaque());
    const std::vector<Uint32> shown = ShownWhole(*tex, w, h);

    SDL_Surface* reference = MadeWhole(svg, w, h);
    ASSERT_TRUE(reference && reference->w == w && reference->h == h);
    int worst = 0, worstX = 0, worstY = 0;
    long apart = 0;
    for (int y = 0; y < h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(reference->pixels) + y * reference->pitch);
        for (int x = 0; x < w; ++x)
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((row[x] >> shift) & 0xFF) -
                                       static_cast<int>((shown[static_cast<size_t>(y) * w + x] >> shift) & 0xFF));
                if (d > worst) worst = d, worstX = x, worstY = y;
                apart += d > 2 ? 1 : 0;
            }
    }
    SDL_FreeSurface(reference);
    // Only the smoothing of slanted edges may differ a little (the bands' coordinates round
    // differently); a band out of place or a seam would part whole rows.
    EXPECT_LE(worst, 64) << "at " << worstX << ", " << worstY;
    EXPECT_LT(apart, static_cast<long>(w) * h / 1000) << "channels more than 2 apart";
}

// A background drawn a little larger than the screen (the fight's, so that the shake never shows
// its edge) is made at its drawn size on its first frame, the very raster it would have come to
// rest with, instead of a bigger bucketed one scaled for twenty frames and then held beside it.
// Small or turned pictures still wait for their rest.
TEST_F(RenderDeviceTest, ABigUprightPictureIsMadeAtItsDrawnSizeFromItsFirstFrame)
{
    const std::string svg = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">
  <rect width="100" height="60" fill="#204060"/>
  <circle cx="50" cy="30" r="27" fill="#e0a030"/>
  <path d="M2 10 L50 20 L10 35 Z" fill="#30c080" fill-opacity="0.5"/>
</svg>)";
    TempDir::Write(_dir / "wide.svg", svg);
    const int sw = 1400, sh = 840;
    ASSERT_TRUE(_device.OpenOffscreen(sw, sh));
    SpritePtr wide = Load("wide.svg");
    TextureCache& cache = _device.Textures();
    struct Case {
        const char* what;
        int w, h;
        bool upright, exactAtOnce;
    };
    const Case cases[] = {
        {"big, upright", 1512, 907, true, true},
        {"big, turned", 1512, 907, false, false},
        {"small, upright", 300, 180, true, false},
    };
    for (const Case& c : cases) {
        cache.Clear();
        const long before = cache.RasterCount();
        _device.BeginFrame(kBackground);
        cache.Prepare({{wide.get(), static_cast<float>(c.w), static_cast<float>(c.h), c.upright}}, false);
        const Texture* tex = cache.Get(*wide, static_cast<float>(c.w), static_cast<float>(c.h), c.upright);
        ASSERT_TRUE(tex) << c.what;
        EXPECT_EQ(tex->PixelExact(), c.exactAtOnce) << c.what;
        EXPECT_EQ(cache.RasterCount() - before, 1) << c.what;
        if (!c.exactAtOnce) {
            _device.EndFrame();
            continue;
        }
        ASSERT_EQ(tex->Width(), c.w);
        ASSERT_EQ(tex->Height(), c.h);
        const std::vector<Uint32> shown = ShownWhole(*tex, sw, sh);
        // The raster a picture comes to rest with is made whole at its drawn size.
        SDL_Surface* reference = MadeWhole(svg, c.w, c.h);
        ASSERT_TRUE(reference);
        long apart = 0;
        for (int y = 0; y < sh; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(reference->pixels) + y * reference->pitch);
            for (int x = 0; x < sw; ++x) apart += (row[x] | 0xFF000000u) != shown[static_cast<size_t>(y) * sw + x];
        }
        SDL_FreeSurface(reference);
        EXPECT_EQ(apart, 0) << c.what;
        // Coming to rest, it is not made again.
        for (int i = 0; i < TextureCache::SettleFrames + 2; ++i) {
            _device.BeginFrame(kBackground);
            EXPECT_EQ(cache.Get(*wide, static_cast<float>(c.w), static_cast<float>(c.h), true), tex) << c.what;
            _device.EndFrame();
        }
        EXPECT_EQ(cache.RasterCount() - before, 1) << c.what;
        EXPECT_EQ(cache.Count(), 1) << c.what;
    }
}

// The first screen's background is made while the window opens. The fixture takes the picture's
// file away once that has started: a frame that still finds the picture took the raster made
// ahead, and it must be the very pixels the frame would have made itself; one made for another
// size must not be taken.
TEST_F(RenderDeviceTest, APictureMadeAheadIsTheOneTheFrameWouldMake)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">
  <rect width="100" height="60" fill="#204060"/>
  <circle cx="50" cy="30" r="27" fill="#e0a030"/>
  <path d="M2 10 L50 20 L10 35 Z" fill="#30c080" fill-opacity="0.5"/></svg>)";
    struct Case {
        int w, h;   // the screen, which the picture covers
        int aheadW; // the screen's width the raster was made ahead for
        bool taken;
    } cases[] = {
        {1400, 840, 1400, true}, // over a million pixels: made in bands
        {300, 180, 300, true},   // made whole
        {1400, 840, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        ASSERT_TRUE(_device.OpenOffscreen(c.w, c.h));
        TempDir::Write(_dir / "ahead.svg", svg);
        SpritePtr picture = Load("ahead.svg");
        auto drawn = [&](std::vector<Uint32>& pixels) {
            _device.BeginFrame(kBackground);
            _device.Textures().Prepare({{picture.get(), w, h, true}}, false);
            const Texture* tex = _device.Textures().Get(*picture, w, h);
            if (tex) {
                DrawQuad whole = Quad(0, 0, w, h);
                whole.Blend = BlendMode::None;
                EXPECT_TRUE(_device.DrawTexture(*tex, whole));
                pixels.assign(static_cast<size_t>(c.w) * c.h, 0);
                EXPECT_EQ(SDL_RenderReadPixels(_device.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                               c.w * 4),
                          0);
            }
            _device.EndFrame();
            return tex != nullptr;
        };
        std::vector<Uint32> made, ahead;
        ASSERT_TRUE(drawn(made));
        _device.Textures().Clear();
        const float side = static_cast<float>(c.aheadW);
        TextureCache::RasterAhead(picture->Path, picture->SizePixels, side, side * 0.6f, c.aheadW);
        std::filesystem::remove(_dir / "ahead.svg");
        EXPECT_EQ(drawn(ahead), c.taken);
        if (c.taken) EXPECT_TRUE(ahead == made);
        _device.Textures().Clear();
        Sprites::Clear();
    }
}

// A whole screen comes to rest at once: its pictures are made again one a frame, not all in one.
TEST_F(RenderDeviceTest, PicturesAtRestAreMadeAgainOneAFrame)
{
    SpritePtr red = Load("red.svg"), halves = Load("halves.svg");
    TextureCache& cache = _device.Textures();
    auto frame = [&] {
        _device.BeginFrame(kBackground);
        const int exact = int{cache.Get(*red, 90, 90, true)->PixelExact()} + int{cache.Get(*halves, 150, 75, true)->PixelExact()};
        _device.EndFrame();
        return exact;
    };
    for (int i = 0; i < TextureCache::SettleFrames; ++i) EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(cache.Count(), 2);
}

// A picture with no see-through pixel is copied without blending; one with see-through parts, or
// one drawn faded, still shows what lies below.
TEST_F(RenderDeviceTest, OnlyOpaquePicturesSkipBlending)
{
    SpritePtr red = Load("red.svg"), dot = Load("dot.svg");
    _device.BeginFrame(kBackground);
    EXPECT_TRUE(_device.Textures().Get(*red, 100, 100)->Opaque());
    EXPECT_FALSE(_device.Textures().Get(*dot, 100, 100)->Opaque());
    EXPECT_TRUE(_device.DrawSprite(*red, Quad(0, 0, 100, 100)));
    EXPECT_TRUE(_device.DrawSprite(*dot, Quad(0, 0, 100, 100)));
    EXPECT_TRUE(_device.DrawSprite(*dot, Quad(200, 0, 100, 100)));
    DrawQuad faded = Quad(200, 0, 100, 100);
    faded.Tint = Color(1, 1, 1, 0.5f);
    EXPECT_TRUE(_device.DrawSprite(*red, faded));
    _device.EndFrame();
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(4, 4)), {1, 0, 0})) << "the dot's corner shows the red below";
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(50, 50)), {0, 0, 1}));
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(250, 50)), {0.5f, 0, 0.5f})) << "faded red over the dot";
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(204, 4)), {0.55f, 0.05f, 0.06f})) << "faded red over the background";
}

// The look of a frame as one number: whatever shows on the screen moves it, a rebuild of the same
// frame does not, nor does a shift too small to see.
TEST(PresenterFrameKey, MovesWithEverythingThatShows)
{
    Label label;
    label.text = "Your Turn!";
    const SpritePtr picture = std::make_shared<Sprite>();
    auto make = [&label, &picture] {
        DrawList l;
        l.screen = {640, 360};
        DrawItem sprite;
        sprite.kind = DrawItem::Kind::Sprite;
        sprite.sprite = picture;
        const Vec2 box[4] = {{10, 10}, {10, 60}, {60, 60}, {60, 10}};
        std::copy(box, box + 4, sprite.corners);
        DrawItem text = sprite;
        text.kind = DrawItem::Kind::Text;
        text.sprite = nullptr;
        text.label = &label;
        text.fontPixels = 30;
        DrawItem shape;
        shape.kind = DrawItem::Kind::Geometry;
        for (int i = 0; i < 3; ++i) l.vertices.push_back({{float(i * 10), float(i * 20)}, Color::White(), {0, 0}});
        l.indices = {0, 1, 2};
        shape.vertexCount = shape.indexCount = 3;
        l.items = {sprite, text, shape};
        return l;
    };
    const std::uint64_t base = FrameKey(make());
    EXPECT_EQ(FrameKey(make()), base);
    struct Case {
        const char* what;
        std::function<void(DrawList&)> change;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"a corner moved a pixel", [](DrawList& l) { l.items[0].corners[2].x += 1; }, true},
        {"a corner moved a twentieth of a pixel", [](DrawList& l) { l.items[0].corners[2].x += 0.05f; }, false},
        {"another picture", [](DrawList& l) { l.items[0].sprite = std::make_shared<Sprite>(); }, true},
        {"a fade", [](DrawList& l) { l.items[0].color.a = 0.9f; }, true},
        {"a crop", [](DrawList& l) { l.items[0].uvMax.x = 0.5f; }, true},
        {"added light", [](DrawList& l) { l.items[0].blend = BlendMode::Additive; }, true},
        {"the text", [&label](DrawList&) { label.text = "Their Turn"; }, true},
        {"the text's colour", [&label](DrawList&) { label.color = Color(1, 0, 0, 1); }, true},
        {"bold text", [&label](DrawList&) { label.bold = true; }, true},
        {"the text's alignment", [&label](DrawList&) { label.alignment = TextAnchor::UpperLeft; }, true},
        {"the text's size", [](DrawList& l) { l.items[1].fontPixels = 31; }, true},
        {"a vertex moved", [](DrawList& l) { l.vertices[2].position.y += 1; }, true},
        {"a vertex's colour", [](DrawList& l) { l.vertices[1].color.g = 0.5f; }, true},
        {"a triangle's corners", [](DrawList& l) { l.indices = {0, 2, 1}; }, true},
        {"the clear colour", [](DrawList& l) { l.clear.r += 0.1f; }, true},
        {"one item more", [](DrawList& l) { l.items.push_back(l.items[0]); }, true},
    };
    for (const Case& c : cases) {
        DrawList l = make();
        c.change(l);
        EXPECT_EQ(FrameKey(l) != base, c.shows) << c.what;
        label.text = "Your Turn!";
        label.color = Color::White();
        label.bold = false;
        label.alignment = TextAnchor::MiddleCenter;
        EXPECT_EQ(FrameKey(make()), base) << "after " << c.what;
    }
}

// A window draws a frame unless it already shows one that looks the same; a screenshot, or a window
// whose picture may be lost (exposed, resized), draws it anyway.
TEST(RenderShownFrame, AWindowKeepsItsFrameOnlyWhileItShowsIt)
{
    ShownFrame shown;
    struct Step {
        const char* what;
        std::uint64_t key;
        bool mustDraw, lostBefore, kept;
    };
    const Step steps[] = {
        {"the first frame", 1, false, false, false},
        {"the same look", 1, false, false, true},
        {"another look", 2, false, false, false},
        {"a screenshot of the same look", 2, true, false, false},
        {"the same look after it", 2, false, false, true},
        {"the same look, the window exposed", 2, false, true, false},
        {"the same look once drawn again", 2, false, false, true},
    };
    for (const Step& s : steps) {
        if (s.lostBefore) shown.Lost();
        EXPECT_EQ(shown.Keep(s.key, s.mustDraw), s.kept) << s.what;
    }
}

TEST_F(RenderDeviceTest, LeastRecentlyUsedTexturesGoBeyondTheBudget)
{
    SpritePtr red = Load("red.svg"), blue = Load("blue.svg");
    TextureCache& cache = _device.Textures();
    cache.SetBudgetBytes(100 * 1024); // one 128×128 picture (64 KiB) fits, two do not

    _device.BeginFrame(kBackground);
    const Texture* a = cache.Get(*red, 128, 128);
    const Texture* b = cache.Get(*blue, 128, 128);
    ASSERT_TRUE(a && b);
    // Both were handed out in this frame, so neither may go yet.
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_TRUE(_device.DrawTexture(*a, Quad(0, 0, 128, 128)));
    _device.EndFrame();
    EXPECT_EQ(cache.Count(), 2);

    _device.BeginFrame(kBackground);
    ASSERT_TRUE(cache.Get(*blue, 128, 128));
    _device.EndFrame();
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.BytesUsed(), 128u * 128u * 4u);

    const long rasters = cache.RasterCount();
    _device.BeginFrame(kBackground);
    ASSERT_TRUE(cache.Get(*red, 128, 128));
    _device.EndFrame();
    EXPECT_EQ(cache.RasterCount(), rasters + 1); // the evicted one is made again
    EXPECT_EQ(cache.Count(), 1);                 // and the other one is now the oldest
}

// A picture no frame has drawn for a while (a size a dealt card passed through) goes while the cache
// holds more than its floor, within the budget too; one still drawn stays, and under the floor the
// idle one stays as well.
TEST_F(RenderDeviceTest, PicturesNotDrawnForAWhileGoWhileTheCacheIsOverItsFloor)
{
    struct Case {
        size_t floor;
        long idleFrames;
        bool redStays;
    };
    // Two 128×128 pictures hold 128 KiB.
    const Case cases[] = {{100 * 1024, TextureCache::IdleFrames, true},
                          {100 * 1024, TextureCache::IdleFrames + 1, false},
                          {200 * 1024, TextureCache::IdleFrames + 10, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(_device.OpenOffscreen(640, 360));
        SpritePtr red = Load("red.svg"), blue = Load("blue.svg");
        TextureCache& cache = _device.Textures();
        cache.SetIdleFloorBytes(c.floor);
        ASSERT_GT(cache.BudgetBytes(), 4 * c.floor);
        _device.BeginFrame(kBackground);
        ASSERT_TRUE(cache.Get(*red, 128, 128) && cache.Get(*blue, 128, 128));
        _device.EndFrame();
        for (long i = 0; i < c.idleFrames; ++i) {
            _device.BeginFrame(kBackground);
            ASSERT_TRUE(cache.Get(*blue, 128, 128));
            _device.EndFrame();
        }
        EXPECT_EQ(cache.Count(), c.redStays ? 2 : 1) << c.floor << " " << c.idleFrames;
        const long rasters = cache.RasterCount();
        _device.BeginFrame(kBackground);
        ASSERT_TRUE(cache.Get(*blue, 128, 128));
        _device.EndFrame();
        EXPECT_EQ(cache.RasterCount(), rasters) << "the one still drawn stays";
    }
}

// A size a picture has moved on from (a dealt card's sizes as it grew) goes sooner than one that
// is simply not drawn: after PassedFrames frames, while the cache is over its floor.
TEST_F(RenderDeviceTest, ASizeAPictureHasMovedOnFromGoesSoon)
{
    struct Case {
        const char* what;
        size_t floor;
        long frames;
        bool drawnAgainElsewhere, firstStays;
    };
    // Red at 128 × 128 and at 160 × 160 hold 164 KiB.
    const Case cases[] = {
        {"moved on, just under the wait", 100 * 1024, TextureCache::PassedFrames, true, true},
        {"moved on, past the wait", 100 * 1024, TextureCache::PassedFrames + 1, true, false},
        {"not drawn at all since", 100 * 1024, TextureCache::PassedFrames + 1, false, true},
        {"moved on, under the floor", 400 * 1024, TextureCache::PassedFrames + 1, true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(_device.OpenOffscreen(640, 360));
        SpritePtr red = Load("red.svg"), blue = Load("blue.svg");
        TextureCache& cache = _device.Textures();
        cache.SetIdleFloorBytes(c.floor);
        _device.BeginFrame(kBackground);
        ASSERT_TRUE(cache.Get(*red, 128, 128) && cache.Get(*red, 160, 160) && cache.Get(*blue, 16, 16));
        _device.EndFrame();
        for (long i = 0; i < c.frames; ++i) {
            _device.BeginFrame(kBackground);
            ASSERT_TRUE(c.drawnAgainElsewhere ? cache.Get(*red, 160, 160) : cache.Get(*blue, 16, 16));
            _device.EndFrame();
        }
        const long rasters = cache.RasterCount();
        _device.BeginFrame(kBackground);
        ASSERT_TRUE(cache.Get(*red, 128, 128));
        _device.EndFrame();
        EXPECT_EQ(cache.RasterCount() == rasters, c.firstStays) << c.what;
    }
}

TEST_F(RenderDeviceTest, MissingAndBrokenPicturesAreNamed)
{
    Log::ResetCounts();
    EXPECT_TRUE(Assets::Exists("red.svg"));
    EXPECT_FALSE(Assets::Exists("svg/missing.svg"));
    EXPECT_FALSE(Assets::Exists(""));
    std::filesystem::create_directories(_dir / "svg");
    EXPECT_FALSE(Assets::Exists("svg")); // a folder is not a picture
    EXPECT_EQ(Sprites::Load("svg"), nullptr);
    EXPECT_EQ(Sprites::Load("svg/missing.svg"), nullptr);
    EXPECT_TRUE(Log::Contains("svg/missing.svg"));
    EXPECT_EQ(Sprites::Load("broken.svg"), nullptr);
    EXPECT_TRUE(Log::Contains("broken.svg"));

    SpritePtr red = Load("red.svg");
    EXPECT_EQ(red->SizePixels, Vec2(100, 100));
    EXPECT_EQ(red->Path, "red.svg");
    EXPECT_EQ(Sprites::Load("red.svg"), red); // one sprite per path

    // A picture that vanishes after loading is reported once, not every frame.
    Sprite gone = *red;
    gone.Path = "gone.svg";
    const int errors = Log::ErrorCount();
    for (int i = 0; i < 3; ++i) {
        _device.BeginFrame(kBackground);
        EXPECT_FALSE(_device.DrawSprite(gone, Quad(0, 0, 50, 50)));
        _device.EndFrame();
    }
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_TRUE(Log::Contains("gone.svg"));
}

TEST(RenderSvgSize, ReadsTheRootTag)
{
    struct Case {
        const char* svg;
        bool ok;
        Vec2 size;
    };
    const Case cases[] = {
        {R"(<svg width="120" height="80"></svg>)", true, {120, 80}},
        {R"(<svg width='120px' height='80px' viewBox='0 0 12 8'/>)", true, {120, 80}},
        {R"(<svg viewBox="0 0 300 150"></svg>)", true, {300, 150}},
        {R"(<svg viewBox="-10,-10,300,150"></svg>)", true, {300, 150}},
        {R"(<svg width="100%" height="100%" viewBox="0 0 64 32"></svg>)", true, {64, 32}},
        {R"(<svg width="200" viewBox="0 0 100 50"></svg>)", true, {200, 100}},
        {R"(<svg width="72pt" height="36pt"></svg>)", true, {96, 48}},
        {R"(<?xml version="1.0"?><!DOCTYPE svg [ <!ENTITY a "b"> ]><!-- <svg width="1"> -->
            <svg xmlns="http://www.w3.org/2000/svg"
                 width="40" height="30"><rect width="1" height="1"/></svg>)", true, {40, 30}},
        {R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="5" height="6"/>)", true, {5, 6}},
        {R"(<svg><rect width="10" height="10"/></svg>)", false, {}},
        {R"(<svg width="0" height="0"></svg>)", false, {}},
        {R"(<html width="10" height="10"></html>)", false, {}},
        {R"(<svg width="10" height="10)", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Vec2 size{-1, -1};
        EXPECT_EQ(Sprites::ReadSvgSize(c.svg, size), c.ok) << c.svg;
        if (c.ok) {
            EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.svg;
            EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.svg;
        }
    }
}

TEST_F(RenderDeviceTest, TextIsRasterisedOnlyWhenItsLookChanges)
{
    TextCache& texts = _device.Texts();
    TextStyle style;
    style.FontSize = 30.f;
    const Vec2 box{300, 80};
    auto renders = [&] { return texts.RenderCount(); };

    _device.BeginFrame(kBackground);
    const RenderedText* first = texts.Get("Your Turn!", style, box);
    ASSERT_TRUE(first && first->Tex);
    EXPECT_EQ(renders(), 1);
    EXPECT_EQ(texts.Get("Your Turn!", style, box), first);

    // A fade (alpha) or a tint of an untagged text is applied when drawing.
    TextStyle faded = style;
    faded.BaseColor = Color(1, 0, 0, 0.25f);
    const RenderedText* f = texts.Get("Your Turn!", faded, box);
    EXPECT_EQ(renders(), 1);
    EXPECT_EQ(f->Tint, faded.BaseColor);

    // Under a colour tag the base colour is in the pixels, but alpha still is not.
    TextStyle tagged = style;
    const std::string rich = "<color=red>8</color> damage";
    texts.Get(rich, tagged, box);
    EXPECT_EQ(renders(), 2);
    tagged.BaseColor = Color(1, 1, 1, 0.5f);
    EXPECT_EQ(texts.Get(rich, tagged, box)->Tint, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(renders(), 2);
    tagged.BaseColor = Color(0, 0, 0, 1);
    texts.Get(rich, tagged, box);
    EXPECT_EQ(renders(), 3);

    // A new box width or size is a new look.
    texts.Get("Your Turn!", style, {150, 80});
    EXPECT_EQ(renders(), 4);
    TextStyle bigger = style;
    bigger.FontSize = 31.f;
    texts.Get("Your Turn!", bigger, box);
    EXPECT_EQ(renders(), 5);
    _device.EndFrame();

    for (int i = 0; i < 10; ++i) {
        _device.BeginFrame(kBackground);
        EXPECT_TRUE(texts.Draw("Your Turn!", style, PixelRect(10, 10, box.x, box.y), i / 10.f + 0.1f));
        _device.EndFrame();
    }
    EXPECT_EQ(renders(), 5);
    // Nothing visible: no texture and nothing drawn.
    _device.BeginFrame(kBackground);
    const RenderedText* blank = texts.Get("   ", style, box);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->Tex, nullptr);
    EXPECT_FALSE(texts.Draw("", style, PixelRect(0, 0, 100, 100)));
    _device.EndFrame();
}

// A text made for one frame and not drawn in the next (a card's texts while it grows into the
// hand, at a new size every frame) goes then; one drawn every frame stays made.
TEST_F(RenderDeviceTest, ATextMadeForOneFrameOnlyGoesAfterTheNext)
{
    TextCache& texts = _device.Texts();
    TextStyle steady;
    steady.FontSize = 24.f;
    const Vec2 box{300, 80};
    for (int i = 0; i < 10; ++i) {
        _device.BeginFrame(kBackground);
        TextStyle growing;
        growing.FontSize = 20.f + static_cast<float>(i) * 0.5f;
        ASSERT_TRUE(texts.Get("Snip", growing, box));
        ASSERT_TRUE(texts.Get("Your Turn!", steady, box));
        _device.EndFrame();
    }
    EXPECT_EQ(texts.Count(), 2) << "the steady text and the growing one's last size";
    EXPECT_EQ(texts.RenderCount(), 11) << "the steady text was made once";
    EXPECT_LE(texts.BytesUsed(), size_t{2} * 300u * 80u * 4u);
}

TEST_F(RenderDeviceTest, CornersAndResizeAndBadGeometry)
{
    SpritePtr halves = Load("halves.svg");
    _device.BeginFrame(kBackground);
    // Mirrored through the UVs: green on the left, red on the right.
    const Vec2 corners[4] = {{100, 100}, {300, 100}, {300, 200}, {100, 200}};
    EXPECT_TRUE(_device.DrawSpriteCorners(*halves, corners, {1, 0}, {0, 1}, Color::White()));
    const Vertex tri[3] = {{{0, 0}, Color::White(), {}}, {{10, 0}, Color::White(), {}}, {{0, 10}, Color::White(), {}}};
    const int outOfRange[3] = {0, 1, 3};
    const int notTriangles[4] = {0, 1, 2, 0};
    EXPECT_FALSE(_device.DrawGeometry(tri, 3, outOfRange, 3));
    EXPECT_FALSE(_device.DrawGeometry(tri, 3, notTriangles, 4));
    EXPECT_EQ(_device.DrawCallCount(), 1);
    _device.EndFrame();
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(120, 150)), {0, 1, 0}));
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(280, 150)), {1, 0, 0}));

    // A new off-screen size drops the old target's textures and keeps drawing.
    _device.Resize(320, 200);
    EXPECT_EQ(_device.ScreenSize(), Vec2(320, 200));
    EXPECT_EQ(_device.Textures().Count(), 0);
    _device.BeginFrame(kBackground);
    EXPECT_TRUE(_device.DrawSprite(*halves, Quad(0, 0, 320, 200)));
    _device.EndFrame();
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(300, 100)), {0, 1, 0}));
    EXPECT_TRUE(HasColor(ToRgb(_device.ReadPixel(20, 100)), {1, 0, 0}));
}

TEST_F(RenderDeviceTest, APictureHoldsItsSurfacesPixelsInTheScreensOrder)
{
    // Made without a converted copy in between where the surface allows it; a colour key or a
    // palette still counts as SDL's conversion counts it.
    struct Case {
        const char* what;
        Uint32 format;
        bool key;
    };
    const Case cases[] = {{"the rasteriser's order", SDL_PIXELFORMAT_ABGR8888, false},
                          {"the screen's order", SDL_PIXELFORMAT_ARGB8888, false},
                          {"another order", SDL_PIXELFORMAT_RGBA8888, false},
                          {"no alpha, a colour key", SDL_PIXELFORMAT_RGB24, true},
                          {"a palette", SDL_PIXELFORMAT_INDEX8, true}};
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, SDL_BITSPERPIXEL(c.format), c.format);
        ASSERT_TRUE(s) << c.what;
        if (s->format->palette) {
            SDL_Color colours[4] = {{200, 10, 30, 255}, {0, 120, 250, 255}, {90, 90, 90, 255}, {5, 250, 6, 255}};
            SDL_SetPaletteColors(s->format->palette, colours, 0, 4);
        }
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const SDL_Rect px{x, y, 1, 1};
                const Uint8 i = static_cast<Uint8>(x + y * s->w);
                SDL_FillRect(s, &px, s->format->palette ? i % 4u
                                                        : SDL_MapRGBA(s->format, static_cast<Uint8>(i * 17),
                                                                      static_cast<Uint8>(255 - i * 13),
                                                                      static_cast<Uint8>(i * 7), static_cast<Uint8>(i * 16)));
            }
        if (c.key) SDL_SetColorKey(s, SDL_TRUE, s->format->palette ? 2u : SDL_MapRGB(s->format, 17, 242, 7));
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_TRUE(expected) << c.what;
        TexturePtr t = _device.CreateTexture(s);
        ASSERT_TRUE(t) << c.what;
        void* pixels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(t->Handle(), nullptr, &pixels, &pitch), 0) << c.what << ": " << SDL_GetError();
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                EXPECT_EQ(static_cast<const Uint32*>(pixels)[y * pitch / 4 + x],
                          static_cast<const Uint32*>(expected->pixels)[y * expected->pitch / 4 + x])
                    << c.what << " at " << x << "," << y;
        SDL_UnlockTexture(t->Handle());
        SDL_FreeSurface(expected);
        SDL_FreeSurface(s);
    }
}

namespace {
// A screen-sized list: a picture under a fill of `curtain` that covers [x0, x1] × [0, 360], turned
// about its centre by `turnDeg`.
DrawList ListUnderACurtain(const SpritePtr& picture, Color curtain, float x0 = 0, float x1 = 640, float turnDeg = 0)
{
    DrawList l;
    l.screen = {640, 360};
    DrawItem sprite;
    sprite.kind = DrawItem::Kind::Sprite;
    sprite.sprite = picture;
    const Vec2 box[4] = {{40, 40}, {40, 200}, {240, 200}, {240, 40}};
    std::copy(box, box + 4, sprite.corners);
    DrawItem fill;
    fill.kind = DrawItem::Kind::Rect;
    fill.color = curtain;
    const float a = turnDeg * PI / 180.f, cx = (x0 + x1) / 2, cy = 180;
    const Vec2 corners[4] = {{x0, 0}, {x0, 360}, {x1, 360}, {x1, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[i] - Vec2{cx, cy};
        fill.corners[i] = {cx + d.x * std::cos(a) - d.y * std::sin(a), cy + d.x * std::sin(a) + d.y * std::cos(a)};
    }
    l.items = {sprite, fill};
    return l;
}
} // namespace

TEST_F(RenderDeviceTest, OnlyAnOpaqueUprightFillOverTheWholeScreenHidesWhatIsUnderIt)
{
    const SpritePtr picture = std::make_shared<Sprite>();
    const Color ink(0.23f, 0.12f, 0.17f, 1.f);
    struct Case {
        const char* what;
        DrawList list;
        size_t first;
    };
    DrawList inGroup = ListUnderACurtain(picture, ink);
    inGroup.groups.push_back(DrawGroup{1, {}, 1, 1, true});
    inGroup.items[1].group = 0;
    DrawList asPicture = ListUnderACurtain(picture, ink);
    asPicture.items[1].kind = DrawItem::Kind::Sprite;
    asPicture.items[1].sprite = picture;
    DrawList twoCurtains = ListUnderACurtain(picture, ink);
    twoCurtains.items.push_back(twoCurtains.items[0]);
    twoCurtains.items.push_back(twoCurtains.items[1]);
    twoCurtains.items.push_back(twoCurtains.items[0]);
    const std::vector<Case> cases = {
        {"an opaque curtain", ListUnderACurtain(picture, ink), 1},
        {"one that rounds to a whole byte", ListUnderACurtain(picture, ink.WithAlpha(0.999f)), 1},
        {"one that lets a little through", ListUnderACurtain(picture, ink.WithAlpha(0.99f)), 0},
        {"one a pixel short of the edge", ListUnderACurtain(picture, ink, 0, 639), 0},
        {"one larger than the screen", ListUnderACurtain(picture, ink, -50, 700), 1},
        {"one turned a degree", ListUnderACurtain(picture, ink, -50, 700, 1.f), 0},
        {"one drawn into a group's picture", inGroup, 0},
        {"a picture, whatever its pixels", asPicture, 0},
        {"the last of two, with a picture over it", twoCurtains, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(HiddenBelow(c.list, _device), c.first) << c.what;
}

// Under a whole curtain (a screen before its fade-in) the frame draws the curtain alone: no picture
// or text is made for it, and a picture made ahead waits for the frame that shows it. That frame,
// with the curtain opening, draws everything, as it would have without the hidden one before it.
TEST_F(RenderDeviceTest, AFrameUnderAWholeCurtainDrawsItAloneAndTheNextShowsEverything)
{
    SpritePtr red = Load("red.svg"), back = Load("halves.svg");
    ASSERT_TRUE(red && back);
    Label label;
    label.text = "Five days";
    auto list = [&](float curtain) {
        DrawList l = ListUnderACurtain(red, Color(0.23f, 0.12f, 0.17f, curtain));
        DrawItem background = l.items[0];
        background.sprite = back;
        const Vec2 whole[4] = {{0, 0}, {0, 360}, {640, 360}, {640, 0}};
        std::copy(whole, whole + 4, background.corners);
        DrawItem text = l.items[0];
        text.kind = DrawItem::Kind::Text;
        text.sprite = nullptr;
        text.label = &label;
        text.fontPixels = 30;
        const Vec2 box[4] = {{300, 250}, {300, 300}, {600, 300}, {600, 250}};
        std::copy(box, box + 4, text.corners);
        l.items.insert(l.items.begin(), background);
        l.items.insert(l.items.end() - 1, text);
        return l;
    };
    auto pixels = [&] {
        std::vector<Uint32> p(640 * 360);
        EXPECT_EQ(SDL_RenderReadPixels(_device.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), 640 * 4), 0);
        return p;
    };
    const DrawList opening = list(0.5f);
    ASSERT_TRUE(Present(opening, _device));
    const std::vector<Uint32> drawnAtOnce = pixels();
    _device.EndFrame();
    _device.Textures().Clear();
    _device.Texts().Clear();

    _device.SetKeepPixels(true); // as a software window, which draws again only where a frame changed
    TextureCache::RasterAhead(back->Path, back->SizePixels, 640, 360, 640);
    std::filesystem::remove(_dir / "halves.svg"); // from now on only the raster made ahead can show it
    const long rasters = _device.Textures().RasterCount(), texts = _device.Texts().RenderCount();
    ASSERT_TRUE(Present(list(1.f), _device));
    EXPECT_EQ(_device.DrawCallCount(), 1) << "the curtain alone";
    EXPECT_EQ(_device.Textures().RasterCount(), rasters);
    EXPECT_EQ(_device.Texts().RenderCount(), texts);
    const auto byte = [](float v) { return static_cast<Uint32>(std::lround(v * 255.f)); };
    const Uint32 ink = 0xff000000u | byte(0.23f) << 16 | byte(0.12f) << 8 | byte(0.17f);
    EXPECT_TRUE(pixels() == std::vector<Uint32>(640 * 360, ink)) << "every pixel is the curtain's colour, exactly";
    _device.EndFrame();

    ASSERT_TRUE(Present(opening, _device));
    EXPECT_EQ(_device.DrawCallCount(), 4);
    EXPECT_TRUE(pixels() == drawnAtOnce) << "the picture made ahead, the red one and the text all show";
    _device.EndFrame();
}

// A picture a little larger than the screen (a background with a soft rim) is copied to the screen
// unblended where only its covered pixels land: the screen must come out as SDL's blended copy
// leaves it, whole or cut to a region, and where its rim shows it is blended as before.
TEST_F(RenderDeviceTest, APictureCoveringTheScreenIsCopiedAsItsBlendedCopyWouldBe)
{
    constexpr int W = 660, H = 380;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool rim = x == 0 || y == 0 || x == W - 1 || y == H - 1;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                (rim ? 0x60000000u : 0xFF000000u) | ((static_cast<Uint32>(x) * 2654435761u ^ static_cast<Uint32>(y) * 40503u) & 0xFFFFFFu);
        }
    TexturePtr ours = _device.CreateTexture(s);
    ASSERT_TRUE(ours);
    ours->SetPixelExact(true);
    SDL_Texture* sdls = SDL_CreateTextureFromSurface(_device.Renderer(), s);
    ASSERT_TRUE(sdls);
    SDL_SetTextureBlendMode(sdls, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    auto screen = [&] {
        std::vector<Uint32> p(640 * 360);
        SDL_RenderReadPixels(_device.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), 640 * 4);
        return p;
    };
    struct Case {
        const char* what;
        float x, y;
        bool region;
    };
    const Case cases[] = {{"covering the screen, rim off it", -10, -10, false},
                          {"covering the screen, cut to a region", -10, -10, true},
                          {"its rim on the screen", 0, -10, false},
                          {"its rim on the screen, cut to a region", -10, 0, true}};
    const PixelRect region(100, 50, 230, 120);
    for (const Case& c : cases) {
        auto draw = [&](bool mine) {
            _device.BeginFrame(Color(0.2f, 0.4f, 0.6f, 1));
            _device.SetRegion(c.region ? &region : nullptr);
            if (mine) {
                EXPECT_TRUE(_device.DrawTexture(*ours, Quad(c.x, c.y, W, H))) << c.what;
            } else {
                SDL_Rect clip{100, 50, 230, 120}, dst{static_cast<int>(c.x), static_cast<int>(c.y), W, H};
                SDL_RenderSetClipRect(_device.Renderer(), c.region ? &clip : nullptr);
                SDL_RenderCopy(_device.Renderer(), sdls, nullptr, &dst);
            }
            _device.SetRegion(nullptr);
            std::vector<Uint32> seen = screen();
            _device.EndFrame();
            return seen;
        };
        const std::vector<Uint32> expected = draw(false), seen = draw(true);
        EXPECT_TRUE(seen == expected) << c.what;
    }
    EXPECT_EQ(ours->OpaqueInside(), 1);
    SDL_DestroyTexture(sdls);
}
