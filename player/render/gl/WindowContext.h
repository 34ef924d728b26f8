#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace lantern {

// The OpenGL ES 3 context of a window (SDL's), drawing into the window's own framebuffer with a
// depth buffer. Current on this thread from creation until it is destroyed.
class WindowContext {
public:
    // What the window must be made with: call before SDL_CreateWindow (with SDL_WINDOW_OPENGL).
    static void requestAttributes();
    // Null with SDL's reason in `error` when the window cannot have one.
    static std::unique_ptr<WindowContext> create(SDL_Window* window, std::string& error);
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    // The framebuffer's size in pixels (on a high-density display more than the window's points).
    void drawableSize(int& width, int& height) const;
    // Waits for vertical blanks when presenting; false when the driver cannot.
    bool setVsync(bool on);
    void present() const { SDL_GL_SwapWindow(window_); }

private:
    WindowContext() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

} // namespace lantern
