/*
 * In a browser build the frame callback is parked in a static and run by the page's loop;
 * elsewhere RunFrames blocks until the callback returns false.
 */
#include "engine/platform/WebPage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
std::function<bool()>& PageFrame()
{
    static std::function<bool()> frame;
    return frame;
}

void RunPageFrame()
{
    if (!PageFrame()()) {
        emscripten_cancel_main_loop();
        // Frees what the callback captured, after the loop is cancelled, since calling an empty
        // std::function throws.
        PageFrame() = nullptr;
    }
}
} // namespace

bool WebPage::InBrowser() { return true; }

void WebPage::RunFrames(std::function<bool()> frame)
{
    PageFrame() = std::move(frame);
    // Paced by the display (requestAnimationFrame); returns to the page at once.
    emscripten_set_main_loop(RunPageFrame, 0, 0);
}

void WebPage::Persist()
{
    // The hook is optional: a page without it makes this a no-op.
    EM_ASM(if (Module['persist']) Module['persist'](););
}

void WebPage::FirstFrameShown()
{
    EM_ASM(if (Module['onFirstFrame']) Module['onFirstFrame'](););
}
#else
bool WebPage::InBrowser() { return false; }

void WebPage::RunFrames(std::function<bool()> frame)
{
    while (frame()) {
    }
}

void WebPage::Persist() {}

void WebPage::FirstFrameShown() {}
#endif

} // namespace engine
