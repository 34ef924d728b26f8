#pragma once

#include <EGL/egl.h>

#include <memory>
#include <string>

namespace lantern {

// An OpenGL ES 3 context with no display and no window (Mesa's surfaceless platform): what
// screenshots and tests draw with, into framebuffers of their own. Current on this thread from
// creation until it is destroyed.
class EglContext {
public:
    // Null with the reason in `error` when the machine offers no such context.
    static std::unique_ptr<EglContext> create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    void makeCurrent() const;

private:
    EglContext() = default;

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

} // namespace lantern
