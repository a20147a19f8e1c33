#include "core/AppRunner.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "bot/Bot.h"
#include "bot/Monkey.h"
#include "combat_ui/ParticleSystemManager.h"
#include "core/App.h"
#include "core/DumpState.h"
#include "core/GameManager.h"
#include "core/GamePace.h"
#include "core/InputScript.h"
#include "core/StartUp.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/WebPage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Presenter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Text.h"
#include "engine/services/PrefsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "hand/HandManager.h"
#include "scenes/CatalogueWiring.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneBuilder.h"
#include "summon/RuneCatalogue.h"

namespace Quorvane::Core {

namespace fs = std::filesystem;

namespace {
double ClockMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Taken while the game's code is first set up: the earliest moment the process can see itself.
const double g_codeLoadedAt = ClockMs(CLOCK_MONOTONIC);

// Milliseconds since this process began. The kernel keeps the start (on its boot-time clock, in
// its 10 ms ticks), so loading the executable and its libraries is counted too; where it cannot be
// read, the count starts at the game's own code.
double MsSinceProcessStart()
{
#ifdef __linux__
    if (std::FILE* f = std::fopen("/proc/self/stat", "r")) {
        char buf[1024] = {};
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        // Fields after the command name (which may hold spaces) start at the state, field 3; the
        // start time is field 22.
        if (const char* p = std::strrchr(buf, ')')) {
            unsigned long long start = 0;
            int field = 2;
            for (const char* q = p + 1; *q && field < 22; ++q)
                if (*q == ' ') {
                    ++field;
                    if (field == 22) start = std::strtoull(q + 1, nullptr, 10);
                }
            const long ticks = sysconf(_SC_CLK_TCK);
            if (start > 0 && ticks > 0) {
                const double since = ClockMs(CLOCK_BOOTTIME) - static_cast<double>(start) * 1000.0 / ticks;
                if (since >= 0) return since;
            }
        }
    }
#endif
    return ClockMs(CLOCK_MONOTONIC) - g_codeLoadedAt;
}

bool HasAssets(const fs::path& dir)
{
    std::error_code ec;
    return fs::exists(dir / "fonts" / "DejaVuSans.ttf", ec);
}

std::string FindAssets(const std::string& exe)
{
    std::vector<fs::path> candidates;
    fs::path exeDir = fs::path(exe).parent_path();
    candidates.push_back(exeDir / "assets");
    candidates.push_back(exeDir.parent_path() / "assets");
#ifdef QUORVANE_DEFAULT_ASSETS
    candidates.push_back(QUORVANE_DEFAULT_ASSETS);
#endif
    for (auto& c : candidates)
        if (HasAssets(c)) return c.string();
    return {};
}

// A box of screen corners as --input counts: pixels from the top-left, [x, y, width, height].
nlohmann::json TopLeftRect(const engine::Vec2 (&corners)[4], float screenHeight)
{
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, screenHeight - maxY, maxX - minX, maxY - minY};
}

// Whether a tap at the middle of `g`'s picture reaches it: nothing drawn above it (a backdrop, a
// panel, another button) takes the tap first. A part of `g` drawn over it still counts as `g`.
bool Reachable(engine::GameObject* g, const engine::Vec2 (&corners)[4])
{
    engine::Vec2 centre{0, 0};
    for (auto& c : corners) centre = centre + c * 0.25f;
    for (engine::GameObject* top = engine::EventSystem::RaycastTop(centre); top; top = top->transform().parent())
        if (top == g) return true;
    return false;
}

// What answers a tap on `g`: the nearest object, `g` itself or one above it, with a press or click
// handler; null when nothing does.
engine::GameObject* TapTarget(engine::GameObject* g)
{
    for (; g; g = g->transform().parent())
        for (const auto& c : g->components())
            if (c->enabled() && (dynamic_cast<engine::IPointerClickHandler*>(c.get()) ||
                                 dynamic_cast<engine::IPointerDownHandler*>(c.get())))
                return g;
    return nullptr;
}

// A part of a card of the fight's hand (which rests partly below the screen's edge).
bool InHand(const engine::GameObject* g) { return g->GetComponentInParent<Deck::Card::HandManager>() != nullptr; }

nlohmann::json UiSection()
{
    using namespace engine;
    nlohmann::json clickable = nlohmann::json::array();
    Vec2 screen = Input::ScreenSize();
    for (const PickEntry& p : RenderSystem::Current().picks) {
        auto l = p.life.lock();
        if (!l || !l->alive) continue;
        GameObject* g = p.object;
        bool interactable = true;
        if (auto* b = g->GetComponentInParent<Button>()) interactable = b->IsInteractable();
        nlohmann::json entry = {{"name", g->name},
                                {"rect", TopLeftRect(p.corners, screen.y)},
                                {"interactable", interactable},
                                {"reachable", g->activeInHierarchy() && Reachable(g, p.corners)},
                                {"control", nullptr}};
        // The part of a control that a tap lands on names the control that answers it.
        if (GameObject* target = TapTarget(g)) entry["control"] = target->name;
        // A card's hit area says which card it is, so a script can aim at it by name.
        if (std::string card = CardNameOf(g); !card.empty()) entry["card"] = card;
        if (InHand(g)) entry["inHand"] = true;
        clickable.push_back(std::move(entry));
    }
    nlohmann::json labels = nlohmann::json::array();
    for (const DrawItem& d : RenderSystem::Current().items)
        if (d.kind == DrawItem::Kind::Text && d.label && d.color.a > 0.f) {
            std::string t = StripTags(d.label->text);
            if (t.empty()) continue;
            nlohmann::json label = {{"text", t},
                                    {"name", d.label->gameObject()->name},
                                    {"rect", TopLeftRect(d.corners, screen.y)},
                                    {"fits", LabelFits(d)}};
            // The pixel size it is drawn at, after the player's text size and fitting its box.
            TextStyle style;
            Vec2 box;
            if (LabelStyle(d, style, box)) label["size"] = LayoutText(d.label->text, style, box).FontSize;
            if (InHand(d.label->gameObject())) label["inHand"] = true;
            labels.push_back(std::move(label));
        }
    return {{"clickable", clickable}, {"labels", labels}};
}

void RegisterCoreSections()
{
    DumpState::AddSection("state", [] {
        auto* gm = GameManager::Instance.Get();
        return nlohmann::json(GameManager::StateName(gm ? gm->State() : GameManager::GameState::None));
    });
    DumpState::AddSection("scene", [] { return nlohmann::json(engine::SceneManager::ActiveSceneBuildIndex()); });
    DumpState::AddSection("records", [] {
        nlohmann::json r = nlohmann::json::object();
        for (const char* key : {"Progression", "PersistentSave", "Highscores", "Settings", "GameSpeed", "Hints",
                                "TextSize", "ReducedMotion", "Fight", "EnemyPools", "WonFight"}) {
            std::string text = engine::PrefsStore::GetString(key);
            auto parsed = nlohmann::json::parse(text, nullptr, false);
            r[key] = parsed.is_discarded() ? nlohmann::json() : parsed;
        }
        return r;
    });
    DumpState::AddSection("ui", UiSection);
    DumpState::AddSection("render", [] {
        auto* dev = engine::RenderDevice::Active();
        return nlohmann::json{{"items", engine::RenderSystem::ItemCount()},
                              {"drawCalls", dev ? dev->DrawCallCount() : 0}}; // of the last drawn frame
    });
    DumpState::AddSection("pace", [] {
        auto* pace = GamePace::Instance.Get();
        return nlohmann::json{{"speed", pace ? pace->Speed() : 1},
                              {"paused", pace && pace->Paused()},
                              {"skipping", pace && pace->Skipping()},
                              {"wallTime", engine::Time::WallTimeD()},
                              {"gameTime", engine::Time::GameTimeD()}};
    });
    DumpState::AddSection("log", [] {
        return nlohmann::json{{"warnings", engine::Log::WarningCount()}, {"errors", engine::Log::ErrorCount()}};
    });
}

void PumpWindowEvents(engine::RenderDevice& device, bool& quit)
{
    static bool audioRetried = false;
    using engine::Input;
    using K = Input::Event::Kind;
    SDL_Event ev;
    engine::Vec2 ppu = device.PixelsPerWindowUnit();
    float h = static_cast<float>(device.Height());
    auto toScreen = [&](int x, int y) { return engine::Vec2{x * ppu.x, h - y * ppu.y}; };
    auto button = [](Uint8 b) {
        return b == SDL_BUTTON_RIGHT ? engine::PointerButton::Right
                                     : (b == SDL_BUTTON_MIDDLE ? engine::PointerButton::Middle : engine::PointerButton::Left);
    };
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine::AudioDevice::Pause(); // the music holds its place until the player is back
            engine::PrefsStore::Flush();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine::AudioDevice::Resume();
            device.ShowAgain();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: device.ShowAgain(); break;
        case SDL_MOUSEMOTION:
            Input::Push({K::Move, toScreen(ev.motion.x, ev.motion.y), engine::PointerButton::Left,
                         ev.motion.which == SDL_TOUCH_MOUSEID});
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A browser lets sound start only on a touch: a device that would not open at start
            // gets one more try on the player's first press.
            if (!engine::AudioDevice::IsOpen() && !audioRetried) {
                audioRetried = true;
                engine::AudioDevice::Open();
            }
            Input::Push({K::Move, toScreen(ev.button.x, ev.button.y), engine::PointerButton::Left,
                         ev.button.which == SDL_TOUCH_MOUSEID});
            Input::Push({K::Down, toScreen(ev.button.x, ev.button.y), button(ev.button.button),
                         ev.button.which == SDL_TOUCH_MOUSEID});
            break;
        case SDL_MOUSEBUTTONUP:
            Input::Push({K::Up, toScreen(ev.button.x, ev.button.y), button(ev.button.button),
                         ev.button.which == SDL_TOUCH_MOUSEID});
            break;
        case SDL_WINDOWEVENT:
            device.ShowAgain(); // shown, exposed, restored, moved to another display: draw it afresh
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                device.Resize(ev.window.data1, ev.window.data2);
                Input::SetScreenSize(device.ScreenSize());
            }
            break;
        default: break; // fingers arrive as mouse events too (SDL's touch-to-mouse), the first finger as the mouse
        }
    }
}

// The main loop, one Step() per frame, so that a browser page can call it from its own frame loop.
class FrameLoop {
public:
    FrameLoop(const Options& o, std::unique_ptr<engine::RenderDevice> device, std::vector<ScriptEvent> script)
        : _o(o), _device(std::move(device)), _noScript(script.empty()), _player(std::move(script))
    {
        if (o.bot) {
            Bot::BotOptions bo;
            bo.runs = o.runs;
            bo.difficulty = o.difficulty;
            bo.accuracy = o.accuracy;
            bo.seed = o.seed ? *o.seed : 1;
            _bot = std::make_unique<Bot::Bot>(bo);
        }
        if (o.monkey) _monkey = std::make_unique<Bot::Monkey>(o.seed ? *o.seed : 1, o.monkey);
        _step = 1.0 / o.fps;
        _limitSeconds = o.seconds ? *o.seconds : -1;
        _limitFrames = o.frames ? *o.frames : -1;
        if (o.headless && _limitSeconds < 0 && _limitFrames < 0 && !_bot && !_monkey)
            _limitSeconds = _noScript ? 1.0 : _player.EndTime() + 1.0;
        _cpuStart = std::clock();
        _last = SDL_GetPerformanceCounter();
        // A line per frame, for finding the frames that miss the display's pace (bench/frames).
        if (const char* path = std::getenv("QUORVANE_FRAME_LOG"); path && *path && !o.headless) {
            _frameLog.reset(std::fopen(path, "w"));
            if (_frameLog)
                std::fputs("frame\tstart_ms\tinterval_ms\twork_ms\tcpu_ms\tbuild_ms\tdraw_ms\tshow_ms\tdrawn\t"
                           "calls\trasters\ttexts\n",
                           _frameLog.get());
        }
    }

    // One frame; false once the loop is over.
    bool Step()
    {
        const Options& o = _o;
        if (_quit || engine::Engine::QuitRequested()) return false;
        double dt = _step;
        if (!o.headless) {
            PumpWindowEvents(*_device, _quit);
            Uint64 now = SDL_GetPerformanceCounter();
            // The first frame shows the game's first moment: the screen's fade-in has not begun, its
            // curtain is whole, and nothing under it needs drawing (Present) while the window opens.
            dt = _frame == 0 ? 0.0
                             : std::min(0.1, static_cast<double>(now - _last) /
                                                 static_cast<double>(SDL_GetPerformanceFrequency()));
            _last = now;
        }
        bool lastFrame = (_limitFrames >= 0 && _frame + 1 >= _limitFrames) ||
                         (_limitSeconds >= 0 && engine::Time::WallTimeD() + dt >= _limitSeconds - 1e-9);
        if (_limitFrames == 0) return false;
        // A screenshot shows what a window would: the frames just before it are drawn as well, so
        // that pictures at rest have settled to their exact size (TextureCache::SettleFrames).
        const double settle = 3.0 * engine::TextureCache::SettleFrames;
        const bool nearEnd = lastFrame || (_limitFrames >= 0 && _frame + settle >= _limitFrames) ||
                             (_limitSeconds >= 0 && engine::Time::WallTimeD() + settle * dt >= _limitSeconds);
        if (o.headless && nearEnd && !o.screenshot.empty()) _device->SetDrawingEnabled(true);
        if (!o.headless && lastFrame && !o.screenshot.empty()) _device->RequestSavePNG(o.screenshot);
        _player.Feed(engine::Time::WallTimeD() + dt);
        if (_bot) {
            _bot->Feed(engine::Time::WallTimeD() + dt);
            if (_bot->Done()) lastFrame = true;
        }
        if (_monkey) {
            _monkey->Feed(engine::Time::WallTimeD() + dt);
            if (_monkey->Done()) lastFrame = true;
        }
        // A bot or monkey that is done ends the run before the time asked for: its last frame is
        // then the screenshot's, and it must be drawn (the target would otherwise be saved blank).
        if (o.headless && lastFrame && !o.screenshot.empty()) _device->SetDrawingEnabled(true);
        const Uint64 workStart = SDL_GetPerformanceCounter();
        const std::clock_t cpuStart = std::clock();
        engine::Engine::Frame(static_cast<float>(dt));
        ++_frame;
        if (_frameLog) LogFrame(workStart, cpuStart, dt);
        if (_frame == 1) {
            engine::WebPage::FirstFrameShown();
            // Start-up time, for the budget check: process start to the first drawn frame. The monotonic
            // moment lets a launcher (bench/startup) count from its own spawn, as it does for the anchor.
            if (std::getenv("QUORVANE_STARTUP_TIMING"))
                std::fprintf(stderr, "first frame after %.1f ms from process start; first frame at %.3f ms monotonic\n",
                             MsSinceProcessStart(), ClockMs(CLOCK_MONOTONIC));
            // The sound device opens once the first frame is on the screen, so its start (or a failed
            // one) never holds up the first picture. Headless runs are silent; the sources keep time on
            // the game clock all the same, and the menu music joins in at its place when it opens.
            if (!o.headless) engine::AudioDevice::Open();
        }
        if (!o.holdWhen.empty() && HoldsNow()) {
            Hold();
            return false;
        }
        if (lastFrame) return false;
        // A browser paces the frames itself. A window holds the display's pace: it sleeps what is left
        // of this frame's interval (vsync, where the driver has it, already took most of it). The
        // sleep is timed to the microsecond and ends half a millisecond early: waking takes a moment,
        // and a whole-millisecond sleep that wakes a hair late made one frame in six just miss the
        // pace although it had time to spare.
        if (!o.headless && !engine::WebPage::InBrowser()) {
            const double interval = _device->FrameInterval();
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - _last) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            constexpr double WakeEarly = 0.0005;
            if (spent + WakeEarly < interval)
                std::this_thread::sleep_for(std::chrono::duration<double>(interval - spent - WakeEarly));
        }
        return true;
    }

    // After the last frame: the screenshot, the reports, and an orderly shutdown. Returns the exit code.
    int Finish()
    {
        const Options& o = _o;
        int code = 0;
        if (!o.screenshot.empty() && o.headless) {
            if (!_device->SavePNG(o.screenshot)) {
                std::cerr << "quorvane: cannot write the screenshot " << o.screenshot << "\n";
                code = 1;
            }
        }
        if (_bot) {
            double cpu = static_cast<double>(std::clock() - _cpuStart) / CLOCKS_PER_SEC;
            std::cout << _bot->Report(_frame, cpu).dump() << std::endl;
        }
        if (_monkey) std::cout << _monkey->Report().dump() << std::endl;
        if (o.dumpState) std::cout << DumpState::Build().dump() << std::endl;
        engine::PrefsStore::Flush();
        engine::Engine::Shutdown();
        engine::PrefsStore::Close();
        engine::AudioDevice::Close();
        _device.reset();
        SDL_Quit();
        return code;
    }

private:
    // Whether every --hold-when fact holds; only the sections they name are built.
    bool HoldsNow() const
    {
        std::map<std::string, nlohmann::json> sections;
        for (const HoldCondition& c : _o.holdWhen) {
            const std::string name = c.pointer.substr(1, c.pointer.find('/', 1) - 1);
            auto at = sections.find(name);
            if (at == sections.end()) {
                const auto provider = DumpState::Section(name);
                at = sections.emplace(name, nlohmann::json{{name, provider ? provider() : nullptr}}).first;
            }
            const nlohmann::json::json_pointer ptr(c.pointer);
            const nlohmann::json value = at->second.contains(ptr) ? at->second.at(ptr) : nlohmann::json();
            if ((value == c.value) != c.equal) return false;
        }
        return true;
    }

    // The game stands still with everything it stored on the disk, for a test to kill it there. One
    // that is never killed ends after ten minutes, so a test that died first leaves no process behind.
    void Hold()
    {
        engine::PrefsStore::Flush();
        std::fprintf(stderr, "quorvane: holding at frame %ld\n", _frame);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    void LogFrame(Uint64 workStart, std::clock_t cpuStart, double dt)
    {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 now = SDL_GetPerformanceCounter();
        if (_logStart == 0) _logStart = workStart;
        engine::RenderDevice::FrameCost& c = _device->Cost();
        const long rasters = _device->Textures().RasterCount(), texts = _device->Texts().RenderCount();
        std::fprintf(_frameLog.get(), "%ld\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%ld\t%ld\n", _frame,
                     static_cast<double>(workStart - _logStart) * 1000.0 / freq, dt * 1000.0,
                     static_cast<double>(now - workStart) * 1000.0 / freq,
                     static_cast<double>(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC, c.buildMs, c.drawMs,
                     c.showMs, c.drawnShare, _device->DrawCallCount(), rasters - _logRasters, texts - _logTexts);
        _logRasters = rasters;
        _logTexts = texts;
        c = {};
    }
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    Options _o;
    std::unique_ptr<engine::RenderDevice> _device;
    bool _noScript;
    InputScriptPlayer _player;
    std::unique_ptr<Bot::Bot> _bot;
    std::unique_ptr<Bot::Monkey> _monkey;
    double _step = 1.0 / 60, _limitSeconds = -1;
    long _limitFrames = -1, _frame = 0;
    std::clock_t _cpuStart = 0;
    bool _quit = false;
    Uint64 _last = 0;
    std::unique_ptr<std::FILE, CloseFile> _frameLog;
    Uint64 _logStart = 0;
    long _logRasters = 0, _logTexts = 0;
};
} // namespace

int RunApp(const Options& o, const std::string& exe)
{
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << "quorvane " << QUORVANE_VERSION << "\n";
        return 0;
    }
    engine::Log::SetEcho(true, false);
    if (o.seed) engine::Random::Seed(*o.seed);

    std::vector<ScriptEvent> script;
    if (!o.inputFile.empty()) {
        // A regular file only: a folder would read as an empty script, a pipe could never end.
        std::string text, error;
        switch (engine::DurableFile::ReadAll(o.inputFile, text, error)) {
        case engine::DurableFile::ReadResult::Ok: break;
        case engine::DurableFile::ReadResult::Missing:
            std::cerr << "quorvane: --input: cannot read " << o.inputFile << ": no such file\n";
            return 2;
        case engine::DurableFile::ReadResult::Failed:
            std::cerr << "quorvane: --input: cannot read " << o.inputFile << ": " << error << "\n";
            return 2;
        }
        try {
            script = ParseInputScript(text);
        } catch (const ScriptError& e) {
            std::cerr << "quorvane: " << o.inputFile << ": " << e.what() << "\n";
            return 2;
        }
    }

    // A folder that was asked for is used or refused, never passed over for another one.
    if (!o.assetDir.empty() && !HasAssets(o.assetDir)) {
        std::cerr << "quorvane: --assets: no game assets (fonts/DejaVuSans.ttf) in " << o.assetDir << "\n";
        return 1;
    }
    std::string assets = o.assetDir.empty() ? FindAssets(exe) : o.assetDir;
    if (assets.empty()) {
        std::cerr << "quorvane: cannot find the assets folder (fonts/DejaVuSans.ttf) next to the executable\n";
        return 1;
    }
    try {
        StartUp::LoadAssets(assets);
    } catch (const CatalogueError& e) {
        std::cerr << "quorvane: " << e.what() << "\n";
        return 1;
    } catch (const engine::ParticleTemplateError& e) {
        std::cerr << "quorvane: " << e.what() << "\n";
        return 1;
    }

    std::string dataDir = o.dataDir;
    if (dataDir.empty()) {
        char* pref = SDL_GetPrefPath("Quorvane", "Quorvane");
        if (pref) {
            dataDir = pref;
            SDL_free(pref);
        }
    }
    // The data directory must take a file before anything is played, or saves would be lost silently.
    std::string why = "no folder for the game's data";
    const auto health = dataDir.empty() ? engine::PrefsStore::Health::Failing : engine::PrefsStore::Probe(dataDir, why);
    if (health != engine::PrefsStore::Health::Ok) {
        std::cerr << "quorvane: the data directory " << (dataDir.empty() ? "(none)" : dataDir)
                  << (health == engine::PrefsStore::Health::DeviceFull ? " is on a full device: " : " is not writable: ")
                  << why << "\n";
        return 1;
    }
    engine::PrefsStore::Open(dataDir);

    auto device = std::make_unique<engine::RenderDevice>();
    if (o.headless) {
        if (!device->OpenOffscreen(o.width, o.height)) {
            std::cerr << "quorvane: cannot make an off-screen target of " << o.width << "x" << o.height << "\n";
            return 1;
        }
        device->SetDrawingEnabled(false);
    } else {
        // The first screen is the menu, its background the biggest piece of its first frame.
        Scenes::MenuScene::RasterBackgroundAhead(o.width, o.height);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::cerr << "quorvane: cannot start the video system: " << SDL_GetError() << "\n";
            return 1;
        }
        if (!device->OpenWindow("Quorvane", o.width, o.height, true)) {
            std::cerr << "quorvane: cannot open a window: " << SDL_GetError() << "\n";
            return 1;
        }
    }
    StartUp::InstallSystems(device->ScreenSize());
    RegisterCoreSections();
    try {
        StartUp::Boot();
    } catch (const std::exception& e) {
        std::cerr << "quorvane: start-up failed: " << e.what() << "\n";
        return 1;
    }

    auto loop = std::make_shared<FrameLoop>(o, std::move(device), std::move(script));
    if (engine::WebPage::InBrowser()) {
        // The page calls the frames from now on; the loop owns all it needs.
        engine::WebPage::RunFrames([loop] {
            if (loop->Step()) return true;
            loop->Finish();
            return false;
        });
        return 0;
    }
    while (loop->Step()) {
    }
    return loop->Finish();
}

} // namespace Quorvane::Core
