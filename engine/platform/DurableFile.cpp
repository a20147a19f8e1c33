#include "engine/platform/DurableFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/WebPage.h"

namespace engine {
namespace {

std::atomic<bool> fullDevice{false};

std::string Describe(const char* what, const std::string& path, int err)
{
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Fills `error`, leaves the cause in errno for the caller and reports failure.
bool Fail(std::string& error, const char* what, const std::string& path, int err)
{
    error = Describe(what, path, err);
    errno = err;
    return false;
}

// Closes without letting close() overwrite the errno of the failure being reported.
void CloseQuietly(int fd)
{
    int saved = errno;
    ::close(fd);
    errno = saved;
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

// Writes all of `text`; on a failure closes `fd` and reports it.
bool WriteFully(int fd, const std::string& text, const std::string& path, std::string& error)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return Fail(error, "cannot write", path, err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens `path` with `flags` (`openFailure` says what a failed open could not do), writes all of
// `text` and closes it again; with `sync` it returns only once the disk holds the bytes.
bool WriteThrough(const std::string& path, int flags, const char* openFailure, const std::string& text, bool sync,
                  std::string& error)
{
    int fd = OpenRetry(path.c_str(), flags, 0644);
    if (fd < 0) return Fail(error, openFailure, path, errno);
    if (fullDevice.load()) {
        ::close(fd);
        return Fail(error, "cannot write", path, ENOSPC);
    }
    if (!WriteFully(fd, text, path, error)) return false;
    // A full device often shows only here: the bytes were taken into the cache, room for them is
    // found (or not) when they go to the disk.
    if (sync && FsyncRetry(fd) != 0) {
        int err = errno;
        ::close(fd);
        return Fail(error, "cannot sync", path, err);
    }
    if (::close(fd) != 0) return Fail(error, "cannot close", path, errno);
    return true;
}

} // namespace

DurableFile::ReadResult DurableFile::ReadAll(const std::string& path, std::string& out, std::string& error,
                                             std::size_t maxBytes)
{
    out.clear();
    // Non-blocking, so that a pipe left in the file's place cannot hold the caller at open().
    int fd = OpenRetry(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        Fail(error, "cannot open", path, errno);
        return ReadResult::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        Fail(error, "cannot examine", path, errno);
        CloseQuietly(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        ::close(fd);
        errno = EINVAL;
        return ReadResult::Failed;
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(error, "cannot read", path, errno);
            CloseQuietly(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes: " + path;
            out.clear();
            ::close(fd);
            errno = EFBIG;
            return ReadResult::Failed;
        }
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
        errno = ENOTDIR;
        return false;
    }
    // Create each missing level from the top down.
    std::string::size_type pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        std::string part = dir.substr(0, pos);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return Fail(error, "cannot create folder", part, errno);
    }
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    error = "not a folder: " + dir;
    errno = ENOTDIR;
    return false;
}

bool DurableFile::WriteSynced(const std::string& path, const std::string& text, std::string& error)
{
    return WriteThrough(path, O_WRONLY | O_CREAT | O_TRUNC, "cannot create", text, true, error);
}

bool DurableFile::Append(const std::string& path, const std::string& text, std::string& error)
{
    return WriteThrough(path, O_WRONLY | O_CREAT | O_APPEND, "cannot open", text, false, error);
}

long long DurableFile::SizeOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool DurableFile::Rename(const std::string& from, const std::string& to, std::string& error)
{
    if (::rename(from.c_str(), to.c_str()) != 0) return Fail(error, "cannot rename", from + " to " + to, errno);
    return true;
}

bool DurableFile::KeepAs(const std::string& from, const std::string& to, std::string& error)
{
    if (!Remove(to, error)) return false;
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    const int err = errno;
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != ENOSYS && err != EXDEV && err != EMLINK)
        return Fail(error, "cannot link", from + " to " + to, err);
    std::string text;
    if (ReadAll(from, text, error, SIZE_MAX) != ReadResult::Ok) {
        if (error.empty()) return Fail(error, "cannot copy", from, ENOENT);
        return false;
    }
    return WriteSynced(to, text, error);
}

bool DurableFile::Remove(const std::string& path, std::string& error)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail(error, "cannot remove", path, errno);
    return true;
}

void DurableFile::SimulateFullDevice(bool on) { fullDevice.store(on); }

bool DurableFile::IsDeviceFull(int err)
{
#ifdef EDQUOT
    if (err == EDQUOT) return true;
#endif
    return err == ENOSPC;
}

bool DurableFile::SyncDir(const std::string& dir, std::string& error)
{
    int fd = OpenRetry(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return Fail(error, "cannot open folder", dir, errno);
    int rc = FsyncRetry(fd);
    int err = errno;
    ::close(fd);
    // Some file systems refuse fsync on a folder; their renames are as durable as they get.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) return Fail(error, "cannot sync folder", dir, err);
    // In a browser the folder lives in memory until it is copied out to IndexedDB; that copy runs
    // in the background and never holds up a frame.
    WebPage::Persist();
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
