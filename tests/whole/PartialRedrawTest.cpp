// A target that keeps its pixels is drawn again only where the frame changed: every frame of a
// played fight must come out exactly as the same frame drawn whole.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cstdint>
#include <vector>

#include "../support/GameFixture.h"
#include "bot/Bot.h"
#include "engine/input/Input.h"
#include "engine/render/Presenter.h"
#include "engine/render/RenderSystem.h"

namespace {

std::vector<std::uint32_t> Pixels(engine::RenderDevice& dev)
{
    std::vector<std::uint32_t> p(static_cast<size_t>(dev.Width()) * static_cast<size_t>(dev.Height()));
    SDL_RenderReadPixels(dev.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), dev.Width() * 4);
    return p;
}

class PartialRedraw : public GameTest {};

TEST_F(PartialRedraw, EveryFrameOfAPlayedFightLooksAsDrawnWhole)
{
    constexpr int W = 960, H = 540;
    engine::Input::SetScreenSize({W, H});
    engine::RenderDevice whole;
    ASSERT_TRUE(whole.OpenOffscreen(W, H));
    ASSERT_TRUE(device->OpenOffscreen(W, H)); // opened last: the one the game draws on
    device->SetKeepPixels(true);
    Boot();
    device->SetDrawingEnabled(true); // from here on both draw every frame, so their pictures settle alike
    Quorvane::Bot::BotOptions options;
    options.seed = 17;
    Quorvane::Bot::Bot bot(options);
    const float dt = 1.f / 30.f;
    int partial = 0, compared = 0, differing = 0;
    long firstDiffering = -1;
    // The menu, the calendar and the first fight up to its victory: scenes fading, cards drawn,
    // played and flying, numbers rising, figures breathing and swaying.
    for (int frame = 0; frame < 30 * 40 && !bot.Done(); ++frame) {
        bot.Feed(engine::Time::WallTimeD() + dt);
        engine::Engine::Frame(dt);
        engine::Present(engine::RenderSystem::Current(), whole);
        whole.EndFrame();
        const std::vector<std::uint32_t> kept = Pixels(*device), drawn = Pixels(whole);
        ++compared;
        if (kept != drawn) {
            ++differing;
            if (firstDiffering < 0) firstDiffering = frame;
        }
        // Frames drawn only in part: those that drew fewer calls than the whole one.
        partial += device->DrawCallCount() < whole.DrawCallCount() ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "of " << compared << " frames, first at frame " << firstDiffering;
    // The check means something only if most frames were drawn in part.
    EXPECT_GT(partial, compared / 2) << compared;
    whole.Close();
}

} // namespace
