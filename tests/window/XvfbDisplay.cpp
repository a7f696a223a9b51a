#include "XvfbDisplay.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace windowtest {

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

} // namespace

void XvfbDisplay::pinGlDriver() {
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("libLLVM") != std::string::npos || name.find("_dri.so") != std::string::npos ||
                name.find("libgallium") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

XvfbDisplay& XvfbDisplay::instance() {
    static XvfbDisplay display;
    return display;
}

XvfbDisplay::XvfbDisplay() {
    if (!onPath("xvfb-run") || !onPath("Xvfb")) {
        reason_ =
            "xvfb-run is not installed (tools/install-deps.sh installs it): no display for window tests";
        return;
    }
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        reason_ = "cannot make a pipe for Xvfb";
        return;
    }
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "1920x1080x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        reason_ = "cannot start Xvfb";
        close(fds[0]);
        close(fds[1]);
        return;
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    close(fds[0]);
    if (number.empty()) {
        reason_ = "Xvfb did not start";
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    pid_ = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // Software rendering, the same on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The video system and the GL library stay loaded for the whole test program: each test's
    // window comes and goes, but the driver is not unloaded under the leak checker's feet.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    // SDL opens the desktop bus library itself and closes it when a window's video system
    // quits; kept loaded, the bus's own allocations keep their library's name for the leak
    // checker's suppressions instead of pointing into code that is gone.
    dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

} // namespace windowtest

// Under the sanitizers: the driver's caches (Mesa's shader compiler, SDL's video state and the
// desktop-bus connection SDL opens) live until the process ends and are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\nleak:_dri.so\nleak:libgallium\nleak:libSDL2\nleak:libdbus\n";
}
