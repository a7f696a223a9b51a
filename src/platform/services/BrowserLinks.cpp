/*
 * Checks a web address, logs and records it, and hands it on to a replaceable opener or to
 * xdg-open. open() runs these steps in that order, so a refused address is neither recorded nor
 * passed on, while a recorded one may still fail to open. Started processes are remembered by pid
 * and collected at the end of a frame and on destruction. The switch for the system opener is
 * shared by the whole process, not kept for each engine.
 */
#include "platform/services/BrowserLinks.h"

#include "platform/core/Engine.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

namespace {

std::atomic<bool> systemOpener{false};

// Makes refused text fit for the log: control characters become '?', and anything beyond 300 bytes
// is cut and marked with dots.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 300))
        out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    if (text.size() > 300) out += "...";
    return out;
}

// Only s is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

} // namespace

BrowserLinks::~BrowserLinks() {
    reap();
}

void BrowserLinks::onEndOfFrame() {
    if (!children_.empty()) reap();
}

// The opener exits as soon as it has handed the address over; its exit is collected here so
// that no finished process lingers.
void BrowserLinks::reap() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, which keeps the pid for a
        // later try. The pid itself (finished) or -1 (nothing to wait for) removes it.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

void BrowserLinks::enableSystemOpener(bool enabled) {
    systemOpener = enabled;
}
bool BrowserLinks::systemOpenerEnabled() {
    return systemOpener;
}

bool BrowserLinks::displayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

bool BrowserLinks::isWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url.size() > 2048) return false;
    // A host must follow; spaces and control characters have no place in an address.
    if (url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 32 || c == 127) return false;
    return true;
}

bool BrowserLinks::open(std::string_view url) {
    Log& log = engine_.log();
    if (!isWebAddress(url)) {
        log.write(LogLevel::Error,
                  "Browser link refused (only http and https addresses are opened): " + printable(url));
        return false;
    }
    std::string address(url);
    log.write(LogLevel::Info, "Opening link: " + address);
    opened_.push_back(address);
    if (opener_) {
        // An exception from a replaced opener stops here and counts as a failed open.
        try {
            return opener_(address);
        } catch (const std::exception& e) {
            log.write(LogLevel::Error, std::string("Browser link: ") + e.what());
            return false;
        }
    }
    return openWithSystem(address);
}

bool BrowserLinks::openWithSystem(const std::string& url) {
    // With the opener switched off the call still counts as a success, as it does without a
    // display.
    if (!systemOpener) return true;
    if (!displayAvailable()) {
        engine_.log().write(LogLevel::Info, "Browser link not opened: no display");
        return true;
    }
    // argv needs writable char pointers, so both strings are local copies that outlive the spawn
    // call.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why rc and not errno goes to
    // strerror.
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine_.log().write(LogLevel::Error,
                            std::string("Browser link: could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

bool Browser::openURL(std::string_view url) {
    return Engine::current()->module<BrowserLinks>().open(url);
}

} // namespace engine
