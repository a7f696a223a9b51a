#pragma once

#include "platform/window/Window.h"

#include <glm/glm.hpp>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GlRenderer;
class InputBridge;
class AudioOut;
class Inspector;

struct FrontEndOptions {
    WindowOptions window;
    // Frame times printed once a second.
    bool stats = false;
    // Sound to the audio device (off for screenshots and tests).
    bool audio = true;
};

// The game on the desktop: a window showing the engine's scene each frame, the devices fed
// into the engine's input, its mixer played on the audio device, and the F1 inspector.
// The engine draws through it in the render phase of every frame, so a scenario script that
// steps frames shows them too.
class FrontEnd {
public:
    static std::unique_ptr<FrontEnd> open(Engine& engine, const FrontEndOptions& options, std::string& error);
    ~FrontEnd();

    // Plays until the window closes: events, one engine frame of real time, the picture.
    int run(std::ostream& stats);

    // Saves what is on screen now as a PNG (the scene drawn afresh, without the inspector).
    bool screenshot(const std::string& file, std::string& error);
    // Reads the picture of the scene as it stands (RGBA rows from the top).
    std::vector<unsigned char> capture(glm::ivec2& size);

    // Called by the engine in the render phase.
    void renderFrame();
    // Window events; with `feedInput` off (scripts) only closing and resizing count.
    void pumpEvents(bool feedInput);

    // The part of the window the game is drawn in: all of it, or a centred band of the other
    // shape when the scene asks for portrait in a landscape window (or the reverse).
    glm::ivec4 gameViewport() const;

    Window& window() { return *window_; }
    GlRenderer& renderer() { return *renderer_; }
    InputBridge& input() { return *input_; }
    bool inspectorOpen() const;
    Inspector& inspector() { return *inspector_; }

private:
    FrontEnd(Engine& engine, const FrontEndOptions& options);
    void fitScreen();

    Engine& engine_;
    FrontEndOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<InputBridge> input_;
    std::unique_ptr<AudioOut> audio_;
    std::unique_ptr<Inspector> inspector_;
    bool feedingInput_ = false;
};

} // namespace engine
