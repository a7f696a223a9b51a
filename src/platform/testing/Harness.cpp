/*
 * Gives a test its own engine on a temporary folder, steps it by a fixed frame time, feeds it
 * input and counts the errors in its log.
 */
#include "platform/testing/Harness.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

namespace engine::testing {

namespace {
// The process id separates test processes running side by side, the counter separates harnesses
// within one. Removing the folder first clears what an earlier process with the same id left.
std::filesystem::path freshDir() {
    static std::atomic<int> counter{0};
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("avicle-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
} // namespace

Harness::Harness(HarnessOptions options) : dir_(freshDir()), frameTime_(options.frameTime) {
    EngineOptions e;
    e.paths.userDir = dir_;
    e.scenes = options.scenes;
    if (!options.fileSettings) e.settings = SettingsStore::memory();
    engine_ = std::make_unique<Engine>(std::move(e));
    engine_->makeCurrent();
}

Harness::~Harness() {
    // The engine goes before the folder it was given as user directory. The error code overload
    // reports a failed removal without throwing from the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

void Harness::seconds(double s) {
    // Rounds to the nearest frame: at 1/60, 0.5 s gives 30 frames and 0.005 s gives none.
    const int n = static_cast<int>(std::llround(s / frameTime_));
    frames(n);
}

void Harness::pointerDown(int button, glm::vec2 at) {
    input().injectPointerPosition(at);
    input().injectPointerButton(button, true);
}

void Harness::pointerUp(int button, glm::vec2 at) {
    input().injectPointerPosition(at);
    input().injectPointerButton(button, false);
}

int Harness::errorCount() const {
    int n = 0;
    for (const LogLine& l : engine_->log().lines())
        if (l.level == LogLevel::Error) ++n;
    return n;
}

} // namespace engine::testing
