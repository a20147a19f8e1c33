#include "engine/platform/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string Describe(const char* what, const std::string& path, int err)
{
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

int OpenRetry(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int FsyncRetry(int fd)
{
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

} // namespace

DurableFile::ReadResult DurableFile::ReadAll(const std::string& path, std::string& out, std::string& error)
{
    out.clear();
    int fd = OpenRetry(path.c_str(), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        error = Describe("cannot open", path, errno);
        return ReadResult::Failed;
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", path, errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool DurableFile::MakeDirs(const std::string& dir, std::string& error)
{
    if (dir.empty()) return true;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = "not a folder: " + dir;
        return false;
    }
    // Create each missing level from the top down.
    std::string::size_type pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        std::string part = dir.substr(0, pos);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = Describe("cannot create folder", part, errno);
            return false;
        }
    }
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    error = "not a folder: " + dir;
    return false;
}

bool DurableFile::WriteSynced(const std::string& path, const std::string& text, std::string& error)
{
    int fd = OpenRetry(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        error = Describe("cannot create", path, errno);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot write", path, errno);
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (FsyncRetry(fd) != 0) {
        error = Describe("cannot sync", path, errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = Describe("cannot close", path, errno);
        return false;
    }
    return true;
}

bool DurableFile::Rename(const std::string& from, const std::string& to, std::string& error)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Describe("cannot rename", from + " to " + to, errno);
        return false;
    }
    return true;
}

bool DurableFile::SyncDir(const std::string& dir, std::string& error)
{
    int fd = OpenRetry(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        error = Describe("cannot open folder", dir, errno);
        return false;
    }
    int rc = FsyncRetry(fd);
    int err = errno;
    ::close(fd);
    // Some file systems refuse fsync on a folder; their renames are as durable as they get.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        error = Describe("cannot sync folder", dir, err);
        return false;
    }
    return true;
}

bool DurableFile::Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string DurableFile::Join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

} // namespace engine
