/*
 * Writes a text under a temporary name, brings it to the disk and only then renames it to the
 * wanted path, so a reader finds the old content or the new, not a half-written mix. Each step
 * runs only if the one before succeeded, and a failure stores its reason before cleaning up.
 */
#include "EngineCore/ZR_AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace avicle {

namespace {
std::string reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // A write may take only part of the text, so the loop goes on with what is left.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The new file gets the old one's permissions, or those of any new file.
mode_t modeFor(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 a new file gets 0644.
    return 0666 & ~mask;
}
} // namespace

bool ZR_AtomicFile::Write(const std::filesystem::path& path, std::string_view text, std::string& error) {
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = reason("cannot create a temporary file");
        return false;
    }
    const auto fail = [&](const char* what) {
        error = reason(what);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, text)) return fail("cannot write");
    // mkstemp makes the file readable and writable by its owner alone, so the permissions are set
    // before the rename.
    if (::fchmod(fd, modeFor(path)) != 0) return fail("cannot set the permissions");
    if (::fsync(fd) != 0) return fail("cannot flush to the disk");
    // Not through fail(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        error = reason("cannot close");
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = reason("cannot replace the file");
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace avicle
