/*
 * Joins the engine to a desktop window: input comes in from SDL, pictures and sound go out. In
 * run, a turn of the loop polls events and then calls the engine's frame; the render phase comes
 * back through WindowModule into renderFrame, which draws the game, then the inspector, swaps the
 * window and pumps the audio. When something else drives the engine, renderFrame polls the events
 * itself. The engine is held by reference and has to outlive the front end, which unhooks itself
 * on destruction.
 */
#include "platform/window/FrontEnd.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/input/InputSystem.h"
#include "platform/window/GlRenderer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/window/AudioOut.h"
#include "platform/window/Gl.h"
#include "platform/window/InputBridge.h"
#include "platform/window/Inspector.h"
#include "platform/window/MotionSmoothing.h"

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

// The desktop's clipboard, while the window is open: what is copied in an input field can be
// pasted in another program, and the other way round.
class DesktopClipboard final : public Clipboard {
public:
    std::string text() const override {
        char* got = SDL_GetClipboardText();
        // SDL can return null here, and a string must not be built from that. The text belongs to
        // SDL's allocator, so SDL_free releases it once it is copied.
        std::string out = got ? got : "";
        SDL_free(got);
        return out;
    }
    // A string_view need not end in a zero byte, so a string is made first to give SDL one that
    // does.
    void setText(std::string_view text) override { SDL_SetClipboardText(std::string(text).c_str()); }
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
    if (options.audio) {
        // Sound is optional: a failure here is logged as a warning and leaves audio_ null, while a
        // failing window or renderer ends the opening and fills `error`.
        std::string why;
        f->audio_ = AudioOut::open(why);
        if (!f->audio_) engine.log().write(LogLevel::Warning, "playing without sound: " + why);
    }
    engine.module<InputSystem>().setClipboard(std::make_unique<DesktopClipboard>());
    // The hook is set after the last step that can fail, so the render phase does not reach a
    // half-opened front end.
    engine.module<WindowModule>().frontEnd = f.get();
    engine.module<MotionSmoothing>();
    f->fitScreen();
    return f;
}

FrontEnd::~FrontEnd() {
    // The module belongs to the engine and can go on rendering after this object is gone; a null
    // pointer makes its onRender do nothing.
    if (auto* m = engine_.findModule<WindowModule>()) m->frontEnd = nullptr;
    // Without the window the engine keeps its copies itself again.
    if (auto* input = engine_.findModule<InputSystem>()) input->setClipboard(std::make_unique<MemoryClipboard>());
}

bool FrontEnd::inspectorOpen() const {
    return inspector_ && inspector_->open();
}

glm::ivec4 FrontEnd::gameViewport() const {
    const glm::ivec2 d = window_->drawableSize();
    const ScreenOrientation o = engine_.findModule<InputSystem>() ? engine_.findModule<InputSystem>()->screen().orientation
                                                                  : ScreenOrientation::AutoRotation;
    const bool portrait = o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
    const bool landscape = o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
    // The other shape keeps the window's proportions turned by a quarter.
    if (portrait && d.x > d.y) {
        // A 1600 by 900 window showing a portrait game gets a width of 900 * 900 / 1600 = 506,
        // centred at x = 547, and the full height.
        const int w = std::max(1, d.y * d.y / std::max(d.x, 1));
        return {(d.x - w) / 2, 0, w, d.y};
    }
    if (landscape && d.y > d.x) {
        const int h = std::max(1, d.x * d.x / std::max(d.y, 1));
        return {0, (d.y - h) / 2, d.x, h};
    }
    return {0, 0, d.x, d.y};
}

// The engine's screen is the game's part of the window.
void FrontEnd::fitScreen() {
    const glm::ivec4 game = gameViewport();
    ScreenState& screen = engine_.module<InputSystem>().screen();
    screen.width = game.z;
    screen.height = game.w;
}

void FrontEnd::pumpEvents(bool feedInput) {
    // The sizes are read once, so all events of this batch are placed against the same window. The
    // inspector sees an event first and can keep it from the game; fitScreen follows because the
    // events may have resized the window.
    const InputBridge::Frame frame{window_->windowSize(), window_->drawableSize(), gameViewport()};
    window_->poll([&](const SDL_Event& e) {
        if (inspector_ && inspector_->handle(e)) return;
        if (feedInput) input_->handle(e, frame);
    });
    fitScreen();
}

void FrontEnd::renderFrame() {
    if (!feedingInput_) pumpEvents(false);
    fitScreen();
    renderer_->render(engine_, gameViewport(), window_->drawableSize());
    if (inspector_) inspector_->draw();
    window_->swap();
    if (audio_) audio_->pump(engine_.module<AudioSystem>(), engine_.time().unscaledDeltaTime);
}

std::vector<unsigned char> FrontEnd::capture(glm::ivec2& size) {
    fitScreen();
    const glm::ivec4 game = gameViewport();
    // Drawn afresh without the inspector and read back before any swap, so the picture holds just
    // the game. glFinish waits until the drawing is done.
    renderer_->render(engine_, game, window_->drawableSize());
    glFinish();
    size = {game.z, game.w};
    return window_->readPixels(game);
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
        // Tested right after polling, so a request to close ends the loop without running another
        // frame.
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
                // The value at a fraction of the sorted times: of 60 frames, 0.5 picks index 30
                // and 0.99 index 59. These are the measured times, not the clamped ones the engine
                // receives.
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
