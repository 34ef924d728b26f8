/*
 * Brings up OpenGL ES 3 through EGL in a fixed order: look up the extension entry point, get and
 * initialise the display, select the ES API, choose a configuration, create the context and make
 * it current with no surface. The half-built object takes the display and the context as soon as
 * each exists, so an early return leaves the undoing to the destructor. With no surface there is
 * no default framebuffer to draw into, so a framebuffer object has to be bound before drawing.
 */
#include "player/render/gl/EglContext.h"

#include <EGL/eglext.h>
#include <fmt/format.h>

namespace lantern {

namespace {

// eglGetError also resets the thread's error code, so this has to run straight after the failed
// call, before another EGL call replaces the code.
std::string eglProblem(const char* what) {
    return fmt::format("{} failed (EGL error 0x{:x})", what, eglGetError());
}

} // namespace

std::unique_ptr<EglContext> EglContext::create(std::string& error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    std::unique_ptr<EglContext> out(new EglContext());
    out->display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (out->display_ == EGL_NO_DISPLAY) {
        error = "EGL has no surfaceless display";
        return nullptr;
    }
    if (!eglInitialize(out->display_, nullptr, nullptr)) {
        error = eglProblem("eglInitialize");
        // With the handle cleared the destructor returns at once instead of unbinding on a display
        // that never initialised.
        out->display_ = EGL_NO_DISPLAY;
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglProblem("eglBindAPI");
        return nullptr;
    }
    // Without a surface type no configuration is offered, though no surface is ever made.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, so the count is checked as well; config is
    // filled only when count is 1.
    if (!eglChooseConfig(out->display_, configAttributes, &config, 1, &count) || count < 1) {
        error = "EGL offers no OpenGL ES 3 configuration";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    out->context_ = eglCreateContext(out->display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (out->context_ == EGL_NO_CONTEXT) {
        error = eglProblem("eglCreateContext");
        return nullptr;
    }
    if (!eglMakeCurrent(out->display_, EGL_NO_SURFACE, EGL_NO_SURFACE, out->context_)) {
        error = eglProblem("eglMakeCurrent");
        return nullptr;
    }
    return out;
}

EglContext::~EglContext() {
    if (display_ == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context that is still current, so it is unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT)
        eglDestroyContext(display_, context_);
    // The display stays initialised: it is the process's, and terminating it unloads the driver,
    // which the next context (a test makes many) would load again.
    eglReleaseThread();
}

void EglContext::makeCurrent() const {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

} // namespace lantern
