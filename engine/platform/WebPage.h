// The few things that differ when the game runs as a page in a browser: the browser owns the frame
// loop (a page that never returns from a loop is frozen), files reach persistent storage only when
// copied out to IndexedDB, and the page wants to know when the first frame is up. Outside the
// browser each of these is the plain thing (a loop, nothing, nothing).
#pragma once
#include <functional>

namespace engine {

class WebPage {
public:
    static bool InBrowser();
    // Calls `frame` once per display refresh until it returns false. In the browser this returns at
    // once and the calls come from the page, so `frame` must own everything it touches; elsewhere
    // it returns after the last call.
    static void RunFrames(std::function<bool()> frame);
    // Starts a background copy of the data folder into the browser's persistent storage (one at a
    // time; asked again meanwhile, one more follows, so the newest files always get there).
    static void Persist();
    // Tells the page the first frame is drawn (its loading note goes, the start-up time is taken).
    static void FirstFrameShown();
};

} // namespace engine
