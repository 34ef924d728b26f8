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
#include "player/window/FramePacer.h"
#include "player/window/InputMapper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <ostream>

namespace lantern {

namespace {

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

} // namespace

std::unique_ptr<Window> Window::open(std::string& error, std::ostream& err) {
    // Mouse clicks must not also arrive as fingers: the mouse is the mouse (or, on request, one
    // finger), and real fingers come as touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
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
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window_);
    // The window opens windowed; the game may ask for full screen later.
    screen.setFullScreen(false);
    paced_ = paced;
    setVsync(screen.vSyncCount() > 0);
    takeSize(engine, input);
}

void Window::setVsync(bool on) {
    vsync_ = on;
    // Unpaced, nothing waits. A renderer on the CPU cannot wait for the display: the loop paces
    // itself then.
    const bool wait = on && paced_;
    contextVsyncs_ = context_->setVsync(wait) && wait && !softwareGl_;
}

void Window::takeSize(Engine& engine, InputMapper& input) {
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    context_->drawableSize(pixelWidth_, pixelHeight_);
    pixelWidth_ = std::max(pixelWidth_, 1);
    pixelHeight_ = std::max(pixelHeight_, 1);
    Screen& screen = engine.screen();
    if (screen.width() != pixelWidth_ || screen.height() != pixelHeight_)
        screen.setSize(pixelWidth_, pixelHeight_);
    screenVersion_ = screen.version();
    input.setWindowSize(width, height, pixelWidth_, pixelHeight_);
}

bool Window::pollEvents(Engine& engine, InputMapper& input, Inspector* inspector) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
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
                takeSize(engine, input);
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                open = false;
        } else {
            input.handle(event);
        }
    }
    return open;
}

void Window::followScreen(Engine& engine, InputMapper& input) {
    Screen& screen = engine.screen();
    if (screen.fullScreen() != fullScreen_) {
        fullScreen_ = screen.fullScreen();
        SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        takeSize(engine, input);
    }
    if (screen.version() != screenVersion_) {
        // The game (or a script) asked for a resolution. Full screen keeps the display's size.
        screenVersion_ = screen.version();
        if (!fullScreen_) {
            int width = 1;
            int height = 1;
            SDL_GetWindowSize(window_, &width, &height);
            // Pixels to SDL's points, for high-density displays.
            const double scale = static_cast<double>(width) / pixelWidth_;
            SDL_SetWindowSize(window_, std::max(1, static_cast<int>(screen.width() * scale)),
                              std::max(1, static_cast<int>(screen.height() * scale)));
        }
        takeSize(engine, input);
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
        return 1;
    // From here: the first frame's time does not include loading the first scene.
    FramePacer pacer;
    pacer.setPaced(settings.paced);

    // Without a frame count the window runs until it is closed or the game quits; a script's
    // last command does not close it (someone is playing), its `end` does. While the inspector
    // pauses, the window keeps drawing the same frame and counts none.
    const std::int64_t limit = options.frames ? *options.frames : INT64_MAX;
    bool screenshotTried = false;
    bool screenshotWritten = false;
    std::int64_t frame = 0;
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
        }

        const double drawStart = inspector ? inspector->times().now() : 0.0;
        view->draw(0, window->pixelWidth(), window->pixelHeight());
        if (inspector && runs)
            inspector->times().addDrawing(inspector->times().now() - drawStart);
        if (inspector)
            inspector->draw(window->pixelWidth(), window->pixelHeight(), elapsed);
        // Read before presenting: afterwards the renderer's pixels are undefined.
        if (runs && options.screenshot &&
            (options.screenshotFrame ? frame == *options.screenshotFrame : last)) {
            screenshotTried = true;
            screenshotWritten = screenshot(*window, *options.screenshot, err);
        }
        window->context().present();
        audio.update(engine);

        if (last)
            break;
        if (!window->presentWaitsForDisplay())
            pacer.wait(FramePacer::period(engine.screen().targetFrameRate(), window->displayRate()));
    }
    if (options.screenshot && !screenshotTried)
        err << "error: the window closed at frame " << engine.time().frameCount()
            << (options.screenshotFrame ? fmt::format(", before frame {}", *options.screenshotFrame) : "")
            << "; no screenshot was written\n";
    if (options.screenshot && !screenshotWritten) {
        out.flush();
        return 1;
    }
    out.flush();
    return 0;
}

} // namespace lantern
