// A fresh folder per test under the system's temporary folder, removed afterwards.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        std::ostringstream name;
        // The process id keeps test processes running at once apart, and the two random draws keep
        // apart several folders of one process.
        name << "quorvane-test-" << ::getpid() << "-" << std::hex << rd() << rd();
        _path = std::filesystem::temp_directory_path() / name.str();
        std::filesystem::create_directories(_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        // Passing ec keeps remove_all from throwing filesystem errors, since an exception leaving
        // a destructor would end the test program.
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path() const { return _path.string(); }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        // A file that cannot be opened reads as an empty string.
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    std::filesystem::path _path;
};
