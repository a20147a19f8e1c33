/*
 * Runs the executable in two ways: through the shell, waiting for it and reading its output back
 * from files, or forked into the background to be polled and killed. Output files, written files
 * and data folders share one temporary folder per test process, with counters keeping their names
 * apart. The store helpers work on a data folder's prefs.json directly, outside the program, so a
 * test can read or change what one run left before it starts the next.
 */
#include "Program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {
std::string Quote(const std::string& s)
{
    std::string q = "'";
    // A single quote cannot stand inside a single-quoted shell word, so it closes the word, adds
    // an escaped quote and opens a new one: it's becomes 'it'\''s'.
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
// A file that cannot be opened reads as empty text, which the callers cannot tell from an empty
// file.
std::string Slurp(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
// One folder per test process for the program's outputs, data folders and written files. It goes
// when the process ends: a suite run starts thousands of processes, and a machine's temporary folder
// must not fill up with what they left. QUORVANE_KEEP_TEST_FILES keeps it for a look after a failure.
const std::string* tempBase = nullptr; // left to the exit handler, off the static-destruction order

const std::string& TempBase()
{
    static const std::string* base = [] {
        std::random_device rd;
        fs::path p = fs::temp_directory_path() / ("quorvane-prog-" + std::to_string(rd()));
        fs::create_directories(p);
        // Never deleted, so the string is still there when the exit handler runs. The handler is a
        // plain function without captures and finds it through the global pointer.
        tempBase = new std::string(p.string());
        if (!std::getenv("QUORVANE_KEEP_TEST_FILES"))
            std::atexit([] {
                std::error_code ec;
                fs::remove_all(*tempBase, ec);
            });
        return tempBase;
    }();
    return *base;
}
} // namespace

nlohmann::json ProgramResult::State() const
{
    // For "a\n{}\n" end is 3 and start is 1, so the line begins at 2. The count may take in the
    // newlines after it, which the JSON parser skips. Blank output gives null; a last line that is
    // not JSON gives a discarded value instead of an exception.
    auto end = out.find_last_not_of("\n");
    if (end == std::string::npos) return nullptr;
    auto start = out.rfind('\n', end);
    std::string line = out.substr(start == std::string::npos ? 0 : start + 1, end + 1);
    return nlohmann::json::parse(line, nullptr, false);
}

ProgramResult RunProgram(const std::vector<std::string>& args)
{
    static int n = 0;
    std::string outFile = TempBase() + "/out" + std::to_string(++n);
    std::string errFile = outFile + ".err";
    std::string cmd = Quote(QUORVANE_EXE);
    for (auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote(outFile) + " 2>" + Quote(errFile) + " </dev/null";
    int status = std::system(cmd.c_str());
    ProgramResult r;
    // The status is the shell's; -1 means that it did not exit normally or could not be started.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(outFile);
    r.err = Slurp(errFile);
    return r;
}

int StartProgram(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{QUORVANE_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // The pointers lead into the strings of argv, so that vector must not change from here until
    // execv.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv(raw[0], raw.data());
        // Reached only if execv fails. Unlike exit, _exit skips the exit handlers inherited from
        // the test process, one of which may delete the shared temporary folder.
        _exit(127);
    }
    return static_cast<int>(pid);
}

void KillProgram(int pid)
{
    // A failed fork gives -1, and kill would take 0 as the caller's process group and -1 as every
    // process it may signal.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

bool ProgramEnded(int pid)
{
    int status = 0;
    // With WNOHANG, 0 means still running. The process id means that it has just been reaped, and
    // -1 that there is no such child left, so asking again still answers true.
    return pid <= 0 || waitpid(pid, &status, WNOHANG) != 0;
}

bool KillProgramWhen(const std::vector<std::string>& args, const std::function<bool()>& when, double afterSeconds)
{
    const int pid = StartProgram(args);
    bool seen = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!seen && std::chrono::steady_clock::now() < giveUp) {
        seen = when();
        if (seen || ProgramEnded(pid)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (seen && afterSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(afterSeconds));
    KillProgram(pid);
    return seen;
}

std::string WriteTempFile(const std::string& name, const std::string& content)
{
    std::string path = TempBase() + "/" + name;
    // The unnamed stream closes at the end of the statement, so the content is written out before
    // the path is returned.
    std::ofstream(path) << content;
    return path;
}

std::string FreshDataDir()
{
    static int n = 0;
    std::string path = TempBase() + "/data" + std::to_string(++n);
    fs::create_directories(path);
    return path;
}

std::string StoredText(const std::string& dataDir, const char* key)
{
    // A missing or broken store parses to a discarded value, which is no object, and so reads as
    // having no record.
    const auto store = nlohmann::json::parse(Slurp((fs::path(dataDir) / "prefs.json").string()), nullptr, false);
    if (!store.is_object() || !store.contains(key) || !store[key].is_string()) return {};
    return store[key].get<std::string>();
}

nlohmann::json StoredRecord(const std::string& dataDir, const char* key)
{
    // A record is a JSON string whose text is itself JSON, hence the second parse.
    const std::string text = StoredText(dataDir, key);
    if (text.empty()) return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}

namespace {
void ChangeStore(const std::string& dataDir, const std::function<void(nlohmann::json&)>& change)
{
    // Parsed with exceptions on, unlike the reading helpers: a missing or broken store throws here
    // before anything is written.
    nlohmann::json prefs = nlohmann::json::parse(Slurp((fs::path(dataDir) / "prefs.json").string()));
    change(prefs);
    std::ofstream(fs::path(dataDir) / "prefs.json") << prefs.dump();
    fs::remove(fs::path(dataDir) / "prefs.json.prev");
}
} // namespace

void SetStoredRecord(const std::string& dataDir, const char* key, const std::string& text)
{
    ChangeStore(dataDir, [&](nlohmann::json& prefs) { prefs[key] = text; });
}

void RemoveStoredRecord(const std::string& dataDir, const char* key)
{
    ChangeStore(dataDir, [&](nlohmann::json& prefs) { prefs.erase(key); });
}

std::string CopyOfDataDir(const std::string& dataDir)
{
    const std::string copy = FreshDataDir();
    // An empty path gives just a new empty folder.
    if (!dataDir.empty())
        fs::copy(dataDir, copy, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return copy;
}
