#pragma once

#include <string>
#include <sys/types.h>

namespace windowtest {

// A private X server for the tests that open a window: Xvfb on a free display, started once
// for the test program and stopped at its end. `available()` is false (with a reason) only
// when Xvfb is not installed.
class XvfbDisplay {
public:
    static XvfbDisplay& instance();
    bool available() const { return pid_ > 0; }
    const std::string& reason() const { return reason_; }
    ~XvfbDisplay();

    // Keeps the OpenGL driver's libraries loaded until the program ends (call once a GL context
    // exists), so that the leak checker reads their allocations by name and its suppressions of
    // the driver's own caches apply.
    static void pinGlDriver();

private:
    XvfbDisplay();
    pid_t pid_ = -1;
    std::string reason_;
};

} // namespace windowtest

// Skips the test (with the reason) when no private display could be started.
#define REQUIRE_DISPLAY()                                                                          \
    do {                                                                                           \
        auto& display_ = ::windowtest::XvfbDisplay::instance();                                    \
        if (!display_.available()) GTEST_SKIP() << display_.reason();                              \
    } while (0)
