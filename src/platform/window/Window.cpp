/*
 * Opens the SDL window with its OpenGL context, passes events on, and copies finished pictures out
 * as pixels that writePng() can save. Window::open() is the way to get a Window: it returns one
 * only when video, window and context all succeeded, and otherwise fills in the error. Drawing
 * goes to the back buffer, so readPixels() belongs after drawing and before swap().
 */
#include "platform/window/Window.h"

#include "platform/window/Gl.h"

#include <SDL.h>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <stb_image_write.h>

namespace engine {

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drawing off screen, which nobody would see; that
    // counts as a window only when asked for by name (SDL_VIDEODRIVER=offscreen).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        error = "no display (set DISPLAY, or run under xvfb-run)";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // From here on the object owns what has been created, so an early return cleans up through the
    // destructor, which copes with a missing window or context.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return w;
}

// Takes things down in reverse order of creation: the context needs its window, and both need the
// video subsystem.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Empties the whole queue even after a close request, and the handler gets the close events too.
// Nothing resets closed_, so once it is set every later call returns false.
bool Window::poll(const std::function<void(const SDL_Event&)>& handle) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (handle) handle(e);
    }
    return !closed_;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::resize(glm::ivec2 size) {
    SDL_SetWindowSize(window_, size.x, size.y);
}

// A negative width or height counts as zero and gives an empty result. The area is in drawable
// pixels, not window units, and needs a current context.
std::vector<unsigned char> Window::readPixels(const glm::ivec4& area) const {
    const glm::ivec2 size(std::max(area.z, 0), std::max(area.w, 0));
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(area.x, area.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> rows(bottomUp.size());
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    // OpenGL delivers the bottom row first, so rows are copied in reverse: with a height of 3,
    // output row 0 comes from row 2.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(bottomUp.data() + (size.y - 1 - y) * stride, stride, rows.data() + y * stride);
    // Alpha left in the back buffer by blending would make the saved picture partly transparent,
    // so each pixel is made opaque.
    for (std::size_t i = 3; i < rows.size(); i += 4)
        rows[i] = 255;
    return rows;
}

bool writePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The size check keeps the writer from reading past the buffer: a 2 by 2 picture needs at
    // least 16 bytes. Extra bytes are ignored. A folder that could not be created shows up here as
    // a failed write.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4 ||
        !stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

} // namespace engine
