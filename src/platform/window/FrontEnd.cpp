#include "platform/window/FrontEnd.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/input/InputSystem.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/Gl.h"
#include "platform/window/InputBridge.h"
#include "platform/window/Inspector.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <ostream>

namespace engine {

namespace {

// The engine's hook into the window: it draws in the render phase of every frame.
class WindowModule final : public EngineModule {
public:
    explicit WindowModule(Engine& engine) : EngineModule(engine) {}
    void onRender() override {
        if (frontEnd) frontEnd->renderFrame();
    }
    FrontEnd* frontEnd = nullptr;
};

} // namespace

FrontEnd::FrontEnd(Engine& engine, const FrontEndOptions& options) : engine_(engine), options_(options) {}

std::unique_ptr<FrontEnd> FrontEnd::open(Engine& engine, const FrontEndOptions& options, std::string& error) {
    std::unique_ptr<FrontEnd> f(new FrontEnd(engine, options));
    f->window_ = Window::open(options.window, error);
    if (!f->window_) return nullptr;
    f->renderer_ = std::make_unique<GlRenderer>();
    if (!f->renderer_->init(error)) return nullptr;
    f->input_ = std::make_unique<InputBridge>(engine.module<InputSystem>());
    f->inspector_ = std::make_unique<Inspector>(*f->window_, engine);
    engine.module<WindowModule>().frontEnd = f.get();
    f->fitScreen();
    return f;
}

FrontEnd::~FrontEnd() {
    if (auto* m = engine_.findModule<WindowModule>()) m->frontEnd = nullptr;
}

bool FrontEnd::inspectorOpen() const {
    return inspector_ && inspector_->open();
}

// The engine's screen is the drawable's size.
void FrontEnd::fitScreen() {
    const glm::ivec2 pixels = window_->drawableSize();
    ScreenState& screen = engine_.module<InputSystem>().screen();
    screen.width = pixels.x;
    screen.height = pixels.y;
}

void FrontEnd::pumpEvents(bool feedInput) {
    const glm::ivec2 size = window_->windowSize(), pixels = window_->drawableSize();
    window_->poll([&](const SDL_Event& e) {
        if (inspector_ && inspector_->handle(e)) return;
        if (feedInput) input_->handle(e, size, pixels);
    });
    fitScreen();
}

void FrontEnd::renderFrame() {
    if (!feedingInput_) pumpEvents(false);
    renderer_->render(engine_, window_->drawableSize());
    if (inspector_) inspector_->draw();
    window_->swap();
}

std::vector<unsigned char> FrontEnd::capture(glm::ivec2& size) {
    size = window_->drawableSize();
    renderer_->render(engine_, size);
    glFinish();
    return window_->readPixels();
}

bool FrontEnd::screenshot(const std::string& file, std::string& error) {
    glm::ivec2 size;
    const std::vector<unsigned char> pixels = capture(size);
    return writePng(file, size.x, size.y, pixels, error);
}

int FrontEnd::run(std::ostream& stats) {
    using Clock = std::chrono::steady_clock;
    feedingInput_ = true;
    SDL_StartTextInput();
    auto last = Clock::now();
    auto reported = last;
    std::vector<double> times;
    while (true) {
        pumpEvents(true);
        if (window_->closeRequested()) break;
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A long stall (a dragged window, a breakpoint) counts as one slow frame, not a leap.
        engine_.frame(std::clamp(dt, 1.0 / 1000.0, 0.1));
        if (options_.stats) {
            times.push_back(dt * 1000.0);
            if (now - reported >= std::chrono::seconds(1)) {
                std::sort(times.begin(), times.end());
                const auto at = [&](double q) {
                    return times[std::min(times.size() - 1, static_cast<std::size_t>(q * static_cast<double>(times.size())))];
                };
                stats << "frames " << times.size() << "  median " << at(0.5) << " ms  p99 " << at(0.99) << " ms  max "
                      << times.back() << " ms  (" << renderer_->stats().meshes << " meshes, "
                      << renderer_->stats().canvasQuads << " quads, " << renderer_->stats().drawCalls
                      << " draw calls)\n"
                      << std::flush;
                times.clear();
                reported = now;
            }
        }
    }
    SDL_StopTextInput();
    feedingInput_ = false;
    return 0;
}

} // namespace engine
