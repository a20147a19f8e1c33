/*
 * Turns the program's arguments into one Options value in a single pass from left to right, and
 * holds the help text. Options that take a value pull the next argument; numbers go through two
 * range-checked parsers. The first bad option or value throws a UsageError, so a caller gets
 * either complete options or none. Rules between options are checked after the pass, so the order
 * of the arguments does not matter to them.
 */
#include "core/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace Quorvane::Core {

namespace {
long long ParseInt(const std::string& opt, const std::string& v, long long lo, long long hi)
{
    char* end = nullptr;
    // strtoll does not clear errno, so a value left by an earlier call would look like an overflow
    // here.
    errno = 0;
    long long x = std::strtoll(v.c_str(), &end, 10);
    // Empty text would otherwise pass as 0. The ERANGE test matters where hi is itself the largest
    // long long, as for --seed: 9223372036854775808 is clamped to that limit and would pass the
    // range check.
    if (v.empty() || *end != '\0' || errno == ERANGE || x < lo || x > hi)
        throw UsageError(opt + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", got \"" + v + "\"");
    return x;
}

double ParseReal(const std::string& opt, const std::string& v, double lo, double hi)
{
    char* end = nullptr;
    errno = 0;
    double x = std::strtod(v.c_str(), &end);
    // Negating the "inside" test also refuses NaN: strtod reads "nan", and both comparisons with
    // it are false.
    if (v.empty() || *end != '\0' || errno == ERANGE || !(x >= lo && x <= hi))
        throw UsageError(opt + ": expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", got \"" + v + "\"");
    return x;
}
} // namespace

// Every element is taken for an option or its value, so args must not hold the program's name. A
// repeated option overwrites its earlier value, but each --hold-when adds a condition. --help does
// not end the parsing: a bad option after it still throws.
Options ParseCommandLine(const std::vector<std::string>& args)
{
    Options o;
    // The defaults are legal values too, so o alone could not tell --runs 1 from no --runs.
    bool runsGiven = false, difficultyGiven = false, accuracyGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i, so the loop does not read the value as an option. The next argument is taken
        // whatever it looks like: --input --bot makes --bot the file name.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + ": missing value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir.empty()) throw UsageError("--data-dir: empty path");
        } else if (a == "--size") {
            const std::string& v = value();
            // Splits at the first x: 640x480x2 leaves "480x2" as the height, which ParseInt
            // refuses.
            auto x = v.find('x');
            if (x == std::string::npos) throw UsageError("--size: expected WxH, got \"" + v + "\"");
            o.width = static_cast<int>(ParseInt("--size", v.substr(0, x), 320, 8192));
            o.height = static_cast<int>(ParseInt("--size", v.substr(x + 1), 240, 8192));
        } else if (a == "--seed") o.seed = static_cast<unsigned long long>(ParseInt("--seed", value(), 0, 9223372036854775807LL));
        else if (a == "--fps") o.fps = static_cast<int>(ParseInt("--fps", value(), 1, 1000));
        else if (a == "--seconds") o.seconds = ParseReal("--seconds", value(), 0.0, 1e7);
        else if (a == "--frames") o.frames = static_cast<long>(ParseInt("--frames", value(), 0, 1000000000));
        else if (a == "--input") {
            o.inputFile = value();
        } else if (a == "--screenshot") {
            o.screenshot = value();
            // Asks for at least one character before .png. The length test must come first, as
            // size() - 4 would wrap round on a shorter name.
            if (o.screenshot.size() < 5 || o.screenshot.substr(o.screenshot.size() - 4) != ".png")
                throw UsageError("--screenshot: expected a file name ending in .png, got \"" + o.screenshot + "\"");
        } else if (a == "--dump-state") o.dumpState = true;
        else if (a == "--bot") o.bot = true;
        else if (a == "--runs") {
            o.runs = static_cast<int>(ParseInt("--runs", value(), 1, 100000));
            runsGiven = true;
        } else if (a == "--difficulty") {
            o.difficulty = static_cast<int>(ParseInt("--difficulty", value(), 0, 2));
            difficultyGiven = true;
        } else if (a == "--accuracy") {
            o.accuracy = ParseReal("--accuracy", value(), 0.0, 1.0);
            accuracyGiven = true;
        } else if (a == "--monkey") {
            o.monkey = static_cast<long>(ParseInt("--monkey", value(), 1, 100000000));
        } else if (a == "--hold-when") {
            const std::string& v = value();
            const auto eq = v.find('=');
            HoldCondition c;
            // For "/a!=3" eq is 3 and v[2] is '!', so equal is false, the pointer is "/a" and the
            // JSON text "3". The eq > 0 test keeps the index from going below the start.
            c.equal = !(eq != std::string::npos && eq > 0 && v[eq - 1] == '!');
            c.pointer = eq == std::string::npos ? v : v.substr(0, c.equal ? eq : eq - 1);
            const std::string json = eq == std::string::npos ? std::string() : v.substr(eq + 1);
            // Checking with accept first turns malformed JSON into a UsageError instead of a parse
            // exception. A string value needs its JSON quotes.
            if (c.pointer.empty() || c.pointer[0] != '/' || !nlohmann::json::accept(json))
                throw UsageError("--hold-when: expected /POINTER=JSON or /POINTER!=JSON, got \"" + v + "\"");
            c.value = nlohmann::json::parse(json);
            // Built only for its syntax check: "/a~2" throws, because ~ may only be followed by 0
            // or 1.
            try {
                (void)nlohmann::json::json_pointer(c.pointer);
            } catch (const nlohmann::json::exception&) {
                throw UsageError("--hold-when: not a JSON pointer: \"" + c.pointer + "\"");
            }
            o.holdWhen.push_back(std::move(c));
        } else if (a == "--assets") o.assetDir = value();
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else throw UsageError("unknown option \"" + a + "\" (see --help)");
    }
    if (!o.bot && (runsGiven || difficultyGiven || accuracyGiven))
        throw UsageError("--runs, --difficulty and --accuracy need --bot");
    // Both are optionals, so this tests whether they were given, not their values: --seconds 0
    // --frames 0 is refused too.
    if (o.seconds && o.frames) throw UsageError("--seconds and --frames: give one of them");
    if (o.monkey && (o.bot || !o.inputFile.empty())) throw UsageError("--monkey: not with --bot or --input");
    return o;
}

// The defaults named here are plain text: a change to those in Options, or a new option in
// ParseCommandLine, has to be repeated by hand.
std::string UsageText()
{
    return "usage: quorvane [--headless] [--data-dir DIR] [--size WxH] [--seed N] [--fps N]\n"
           "                [--seconds S | --frames N] [--input FILE] [--screenshot FILE.png] [--dump-state]\n"
           "                [--bot [--runs N] [--difficulty D] [--accuracy A]] [--monkey EVENTS]\n"
           "                [--assets DIR] [--hold-when /POINTER=JSON]... [--help] [--version]\n"
           "\n"
           "  --headless         no window and no sound; a virtual clock steps 1/fps per frame\n"
           "  --data-dir DIR     where saves live (default: the per-user data folder)\n"
           "  --size WxH         window or off-screen size in pixels (default 1280x720)\n"
           "  --seed N           seed the random generator (reproducible runs)\n"
           "  --fps N            frames per second of the virtual clock (default 60)\n"
           "  --seconds S        stop after S seconds of game clock; --frames N after N frames\n"
           "  --input FILE       scripted pointer input: TIME VERB ARGS per line, coordinates 0..1 from\n"
           "                     the top-left: down X Y, move X Y, up X Y, tap X Y,\n"
           "                     drag X1 Y1 X2 Y2 DURATION, tap-object NAME; # starts a comment\n"
           "  --screenshot F     save the last frame as a PNG\n"
           "  --dump-state       print the game state as JSON at exit\n"
           "  --bot              let the game play itself and print a JSON report\n"
           "  --monkey EVENTS    send EVENTS random pointer events (seeded by --seed), watch for a\n"
           "                     screen that cannot be left, and print a JSON report\n"
           "  --assets DIR       the game's asset folder (default: next to the executable)\n"
           "  --hold-when C      (tests) once every such fact of the --dump-state object holds\n"
           "                     (/POINTER=JSON or /POINTER!=JSON; a missing value is null), put\n"
           "                     everything stored on the disk and stand still until killed\n";
}

} // namespace Quorvane::Core
