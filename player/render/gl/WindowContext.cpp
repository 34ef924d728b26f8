/*
 * Ties a GL context to an SDL window that the caller keeps owning: the destructor deletes the
 * context and leaves the window alone. The attributes are SDL's global settings, read when the
 * window and context are made, so they come first.
 */
#include "player/render/gl/WindowContext.h"

namespace lantern {

void WindowContext::requestAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

std::unique_ptr<WindowContext> WindowContext::create(SDL_Window* window, std::string& error) {
    std::unique_ptr<WindowContext> out(new WindowContext());
    out->window_ = window;
    out->context_ = SDL_GL_CreateContext(window);
    if (!out->context_) {
        error = SDL_GetError();
        return nullptr;
    }
    // The context is already stored in the object, so a failure here still deletes it.
    if (SDL_GL_MakeCurrent(window, out->context_) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return out;
}

WindowContext::~WindowContext() {
    if (context_)
        SDL_GL_DeleteContext(context_);
}

void WindowContext::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool WindowContext::setVsync(bool on) {
    // An interval of 1 waits for one vertical blank per swap, 0 swaps at once; SDL returns 0 on
    // success.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

} // namespace lantern
