#include "Program.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
std::string Slurp(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
std::string TempBase()
{
    static std::string base = [] {
        std::random_device rd;
        fs::path p = fs::temp_directory_path() / ("quorvane-prog-" + std::to_string(rd()));
        fs::create_directories(p);
        return p.string();
    }();
    return base;
}
} // namespace

nlohmann::json ProgramResult::State() const
{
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
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(outFile);
    r.err = Slurp(errFile);
    return r;
}

std::string WriteTempFile(const std::string& name, const std::string& content)
{
    std::string path = TempBase() + "/" + name;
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
