#include "player/window/Window.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include "player/ScriptedSession.h"
#include "player/inspector/Inspector.h"
#include "player/render/FrameRenderer.h"
#include "player/render/Screenshot.h"
#include "player/render/gl/ReadPixels.h"
#include "player/window/AudioOutput.h"
#include "player/window/DesktopUrlLauncher.h"
#include "player/window/FramePacer.h"
#include "player/window/InputMapper.h"
#include "player/window/LoadingScreen.h"
#include "player/window/RenderSurface.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>

namespace lantern {

namespace {

constexpr double kLoadingDelay = 0.25; // seconds of loading before the bar shows
constexpr double kPausedRedraw = 0.1;  // seconds between draws of a paused game left alone
// Seconds after which a frame is drawn and presented even if it looks unchanged: a safety net for
// what a frame's fingerprint cannot see (a texture's pixels replaced under the same name).
constexpr double kRefresh = 1.0;

// Reads the window's framebuffer (before presenting: afterwards its pixels are undefined).
bool screenshot(const Window& window, const std::filesystem::path& file, std::ostream& err) {
    std::string error;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<std::uint8_t> pixels = readPixels(window.pixelWidth(), window.pixelHeight());
    if (writePng(file, window.pixelWidth(), window.pixelHeight(), pixels, error))
        return true;
    err << "error: screenshot '" << file.string() << "': " << error << '\n';
    return false;
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Without a video driver asked for by name, a desktop needs X11 or Wayland to show a window.
std::optional<std::string> noDisplay() {
    if (environment("SDL_VIDEODRIVER") || environment("DISPLAY") || environment("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no other starts: a window
// there is invisible and nobody could play it. They count only when asked for by name (tests).
std::optional<std::string> invisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
        return std::nullopt;
    const char* asked = environment("SDL_VIDEODRIVER");
    if (asked && std::strstr(asked, driver))
        return std::nullopt;
    return std::string("SDL's '") + driver + "' video driver shows no window";
}

} // namespace

std::unique_ptr<Window> Window::open(std::string& error, std::ostream& err) {
    if (std::optional<std::string> none = noDisplay()) {
        error = "no display (" + *none + ")";
        return nullptr;
    }
    // Mouse clicks must not also arrive as fingers: the mouse is the mouse (or, on request, one
    // finger), and real fingers come as touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    if (std::optional<std::string> none = invisibleDriver()) {
        error = "no display (" + *none + ")";
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    WindowContext::requestAttributes();
    w->window_ = SDL_CreateWindow("Lantern", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 360,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      SDL_WINDOW_OPENGL);
    // Video came up, so what fails here is the window's OpenGL (a driver without it).
    if (!w->window_) {
        error = std::string("no OpenGL ES 3 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::string why;
    w->context_ = WindowContext::create(w->window_, why);
    if (!w->context_) {
        error = "no OpenGL ES 3 context (" + why + ")";
        return nullptr;
    }
    // Mesa's CPU renderers present at once: the loop paces itself there.
    const auto* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->softwareGl_ =
        glRenderer && (std::strstr(glRenderer, "llvmpipe") || std::strstr(glRenderer, "softpipe"));
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        err << "lantern: no gamepads (" << SDL_GetError() << "); keyboard, mouse and touch only.\n";
    return w;
}

Window::~Window() {
    context_.reset();
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

int Window::displayRate() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

void Window::show(Engine& engine, InputMapper& input, const std::string& title, bool paced) {
    SDL_SetWindowTitle(window_, title.c_str());
    Screen& screen = engine.screen();
    int width = screen.width();
    int height = screen.height();
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        // Shrunk to the desktop with the project's shape kept.
        const double fit =
            std::min({1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window_);
    // The window opens windowed; only the player makes it full screen (F11).
    screen.setFullScreen(false);
    paced_ = paced;
    setVsync(screen.vSyncCount() > 0);
    takeSize(engine, input, true);
}

void Window::setVsync(bool on) {
    vsync_ = on;
    // Unpaced, nothing waits. A renderer on the CPU cannot wait for the display: the loop paces
    // itself then.
    const bool wait = on && paced_;
    contextVsyncs_ = context_->setVsync(wait) && wait && !softwareGl_;
}

void Window::takeSize(Engine& engine, InputMapper& input, bool always) {
    const int oldWidth = pixelWidth_;
    const int oldHeight = pixelHeight_;
    context_->drawableSize(pixelWidth_, pixelHeight_);
    pixelWidth_ = std::max(pixelWidth_, 1);
    pixelHeight_ = std::max(pixelHeight_, 1);
    // A window system repeats sizes it already gave; the game's render size stays then.
    if (!always && pixelWidth_ == oldWidth && pixelHeight_ == oldHeight) {
        mapInput(engine, input);
        return;
    }
    // The window is the game's display: its size is the display's mode (what a resolution
    // scaler takes its fraction of) and the screen's, until the game asks for a render size.
    Screen& screen = engine.screen();
    ScreenMode mode = screen.currentMode();
    mode.width = pixelWidth_;
    mode.height = pixelHeight_;
    if (const int rate = displayRate(); rate > 0)
        mode.refreshRate = rate;
    const bool fullScreen = screen.fullScreen();
    screen.setDisplay(mode, screen.supportedModes());
    screen.setFullScreen(fullScreen);
    screenVersion_ = screen.version();
    mapInput(engine, input);
}

void Window::mapInput(Engine& engine, InputMapper& input) {
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    const Screen& screen = engine.screen();
    const RenderSurface::Viewport shown =
        RenderSurface::fit(screen.width(), screen.height(), pixelWidth_, pixelHeight_);
    input.setWindowSize(width, height, pixelWidth_, pixelHeight_, shown.x, shown.y, shown.width, shown.height,
                        screen.width(), screen.height());
}

void Window::toggleFullScreen(Engine& engine, InputMapper& input) {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    takeSize(engine, input, false);
}

bool Window::pollEvents(Engine& engine, InputMapper& input, Inspector* inspector) {
    bool open = true;
    SDL_Event event;
    hadEvents_ = false;
    needsRepaint_ = false;
    while (SDL_PollEvent(&event)) {
        hadEvents_ = true;
        // Shown, exposed, resized, moved between displays: the window wants its picture again.
        needsRepaint_ = needsRepaint_ || event.type == SDL_WINDOWEVENT;
        if (inspector && event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F12) {
            if (event.key.repeat == 0)
                inspector->setVisible(!inspector->visible());
            continue;
        }
        if (inspector && inspector->handle(event))
            continue;
        if (event.type == SDL_QUIT) {
            open = false;
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                takeSize(engine, input, false);
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                open = false;
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11) {
            // The window's own key, not the game's.
            if (!event.key.repeat)
                toggleFullScreen(engine, input);
        } else if (!(event.type == SDL_KEYUP && event.key.keysym.scancode == SDL_SCANCODE_F11)) {
            input.handle(event);
        }
    }
    return open;
}

void Window::followScreen(Engine& engine, InputMapper& input) {
    Screen& screen = engine.screen();
    if (screen.version() != screenVersion_) {
        // The game (or a script) asked for a resolution: it is the render size inside the window,
        // which keeps the size the player gave it.
        screenVersion_ = screen.version();
        mapInput(engine, input);
    }
    if (const bool wanted = screen.vSyncCount() > 0; wanted != vsync_)
        setVsync(wanted);

    const Input& state = engine.input();
    if (state.cursorVisible() != cursorVisible_) {
        cursorVisible_ = state.cursorVisible();
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
    if (const int lock = static_cast<int>(state.cursorLock()); lock != cursorLock_) {
        cursorLock_ = lock;
        const bool locked = state.cursorLock() == CursorLock::Locked;
        input.setRelativeMouse(locked && SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) == 0);
        if (!locked)
            SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_SetWindowGrab(window_, state.cursorLock() == CursorLock::Confined ? SDL_TRUE : SDL_FALSE);
    }
}

int playInWindow(const RunOptions& options, std::ostream& out, std::ostream& err,
                 const WindowOptions& settings) {
    if (!checkFrameTime(options.dt, err))
        return 2;
    std::string why;
    auto window = Window::open(why, err);
    if (!window) {
        err << "lantern: " << why << "; running headless.\n";
        window.reset();
        return runHeadless(options, out, err);
    }

    auto run = ScriptedSession::open(options, out, err);
    if (!run)
        return 2;
    Engine& engine = run->engine();
    // Addresses the game opens go to the desktop's handler; `run` only logs them. Owned by the
    // engine's launcher, so it lives as long as anything can ask.
    engine.app().setUrlLauncher([launcher = std::make_shared<DesktopUrlLauncher>()](const std::string& url) {
        return launcher->open(url);
    });

    // Declared after the window, so they end before it ends SDL: controllers and the audio
    // device close, and the session flushes the store, while SDL is still up.
    InputMapper input(engine, settings.mouseAsTouch);
    window->show(engine, input, run->session().project().name(), settings.paced);
    AudioOutput audio(err);
    auto view = FrameRenderer::create(engine, why);
    if (!view) {
        err << "error: the window cannot draw: " << why << '\n';
        return 1;
    }
    std::unique_ptr<Inspector> inspector = Inspector::create(engine, why);
    if (inspector) {
        inspector->attachWindow(window->sdlWindow());
        inspector->setVisible(settings.inspect);
    } else {
        err << "lantern: no inspector (" << why << ")\n";
    }
    if (!run->session().start())
        return run->finish(1, options.strict, err);
    LoadingScreen loading(engine, kLoadingDelay, &FramePacer::now);
    const auto showLoading = [&](float progress) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window->pixelWidth(), window->pixelHeight());
        LoadingScreen::draw(engine, *view, window->pixelWidth(), window->pixelHeight(), progress);
        window->context().present();
    };
    loading.load(*view, showLoading);
    // From here: the first frame's time does not include loading the first scene.
    FramePacer pacer;
    pacer.setPaced(settings.paced);
    RenderSurface surface;

    // Without a frame count the window runs until it is closed or the game quits; a script's
    // last command does not close it (someone is playing), its `end` does. While the inspector
    // pauses, the window keeps drawing the same frame and counts none.
    const std::int64_t limit = options.frames ? *options.frames : INT64_MAX;
    bool screenshotTried = false;
    bool screenshotWritten = false;
    std::int64_t frame = 0;
    double lastDrawn = -kRefresh;
    double lastLooked = -kPausedRedraw;
    while (frame < limit) {
        if (!window->pollEvents(engine, input, inspector.get()))
            break;
        const double elapsed = pacer.elapsed();
        const bool runs = !inspector || inspector->takeFrame();
        bool last = false;
        if (runs) {
            ++frame;
            run->beforeFrame(frame);
            engine.frame(elapsed);
            run->afterFrame(frame);
            last = frame == limit || engine.app().quitRequested() || run->scriptEnded();
            window->followScreen(engine, input);
            // A scene's pictures are read before it is first drawn; that time is not game time.
            if (loading.load(*view, showLoading))
                pacer.elapsed();
        }

        // While the game is paused its scene stands still: drawing again each frame would only
        // heat the device. The window looks again when something may have changed (input, a
        // running game) and otherwise a few times a second, for what follows the real clock; a
        // frame that would show what the window shows already (an idle menu) is neither drawn
        // nor presented. It draws in any case for the window system, the inspector, a
        // screenshot, the last frame and once a second.
        const double now = pacer.now();
        const bool shotDue = runs && options.screenshot &&
                             (options.screenshotFrame ? frame == *options.screenshotFrame : last);
        const bool forced = window->needsRepaint() || (inspector && inspector->visible()) || shotDue ||
                            last || now - lastDrawn >= kRefresh;
        const bool looks = forced || engine.time().timeScale() != 0.0f || window->hadEvents() ||
                           now - lastLooked >= kPausedRedraw;
        bool draws = false;
        const double drawStart = inspector ? inspector->times().now() : 0.0;
        if (looks) {
            lastLooked = now;
            const Screen& screen = engine.screen();
            const GLuint target = surface.target(screen.width(), screen.height(), window->pixelWidth(),
                                                 window->pixelHeight(), engine.log());
            const int width = surface.offscreen() ? screen.width() : window->pixelWidth();
            const int height = surface.offscreen() ? screen.height() : window->pixelHeight();
            if (forced)
                view->draw(target, width, height);
            draws = forced || view->drawIfChanged(target, width, height);
        }
        if (draws) {
            lastDrawn = now;
            surface.present(window->pixelWidth(), window->pixelHeight());
            if (inspector && runs)
                inspector->times().addDrawing(inspector->times().now() - drawStart);
            if (inspector)
                inspector->draw(window->pixelWidth(), window->pixelHeight(), elapsed);
            // Read before presenting: afterwards the renderer's pixels are undefined.
            if (shotDue) {
                screenshotTried = true;
                screenshotWritten = screenshot(*window, *options.screenshot, err);
            }
            window->context().present();
        }
        audio.update(engine);

        if (last)
            break;
        // A frame not presented waits for nothing but the pacer.
        if (!draws || !window->presentWaitsForDisplay())
            pacer.wait(FramePacer::period(engine.screen().targetFrameRate(), window->displayRate()));
    }
    if (options.screenshot && !screenshotTried)
        err << "error: the window closed at frame " << engine.time().frameCount()
            << (options.screenshotFrame ? fmt::format(", before frame {}", *options.screenshotFrame) : "")
            << "; no screenshot was written\n";
    return run->finish(options.screenshot && !screenshotWritten ? 1 : 0, options.strict, err);
}

} // namespace lantern
