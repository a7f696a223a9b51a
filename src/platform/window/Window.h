#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Avicle Drone Academy";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
};

// An SDL2 window with an OpenGL 3.3 core context. One per process.
class Window {
public:
    // Null (with `error`) when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every waiting event to `handle`; false once the window was asked to close.
    bool poll(const std::function<void(const SDL_Event&)>& handle);
    void swap();
    // The picture's size in pixels (the drawable, which may be larger than the window on
    // high-density screens).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    void resize(glm::ivec2 size);
    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    bool closeRequested() const { return closed_; }

    // A part of the back buffer (x, y, width, height from the bottom left) as RGBA rows from
    // the top.
    std::vector<unsigned char> readPixels(const glm::ivec4& area) const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool closed_ = false;
};

// Writes RGBA rows from the top as a PNG; false with `error` when the file cannot be written.
bool writePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);

} // namespace engine
