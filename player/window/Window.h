#pragma once

#include "player/HeadlessRun.h"
#include "player/render/gl/WindowContext.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace lantern {

class Engine;
class InputMapper;
class Inspector;

// What `lantern play` adds to the options of `lantern run`.
struct WindowOptions {
    bool paced = true;         // false: frames follow one another at once (tests, measurements)
    bool mouseAsTouch = false; // the left mouse button is finger 0
    bool inspect = false;      // the inspector is open from the start (F12 opens and closes it)
};

// `lantern play`: the project in a desktop window, played with the keyboard and mouse, gamepads
// or touch, at the real elapsed time of each frame, paced to the game's target frame rate (or the
// display's), drawn with OpenGL ES 3. Log lines and dumps print as in `lantern run`; the
// screenshot of the options is read from the window. Without a display (SDL's video does not
// start, or no window can be made) or without an OpenGL ES 3 context it says so in one line on
// `err` and runs headless instead. Exit status as `lantern run`'s.
int playInWindow(const RunOptions& options, std::ostream& out, std::ostream& err,
                 const WindowOptions& window = {});

// The desktop window and its OpenGL ES 3 context. The window is the game's display: a size the
// player gives it (resizing, F11 for the desktop's full screen) is the display's mode and the
// screen's size; a resolution the game asks for is the render size, shown scaled into the window
// with its shape kept, so the window never grows past the desktop. The game's full-screen flag is
// reported back to it but leaves the window as the player has it.
class Window {
public:
    // SDL's video (and, if it can, its game controllers) started and a hidden window made with
    // its context; nullptr with the reason in `error` ("no display (...)", "no OpenGL ES 3
    // context (...)") when there is none.
    static std::unique_ptr<Window> open(std::string& error, std::ostream& err);
    ~Window(); // ends SDL
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the engine's screen size (within the display), shows the window, and sets the
    // screen (and `input`'s scale) to the size the window really got. Unpaced, presenting never
    // waits for the display.
    void show(Engine& engine, InputMapper& input, const std::string& title, bool paced);
    // Feeds the waiting events to `input` and the screen; false once the window was closed. With
    // an inspector, F12 opens and closes it, and what its panels use does not reach the game.
    bool pollEvents(Engine& engine, InputMapper& input, Inspector* inspector = nullptr);
    // After a frame: what the game asked of the display (size, full screen, cursor, vsync).
    void followScreen(Engine& engine, InputMapper& input);

    // Whether the last pollEvents() had any event (input, a resize, the window shown again).
    bool hadEvents() const { return hadEvents_; }
    // Whether the last pollEvents() had the window system ask for the picture (shown, exposed,
    // resized): a frame must be presented even if it looks as before.
    bool needsRepaint() const { return needsRepaint_; }
    WindowContext& context() const { return *context_; }
    SDL_Window* sdlWindow() const { return window_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Whether presenting waits for the display, so the loop need not pace itself.
    bool presentWaitsForDisplay() const { return vsync_ && contextVsyncs_; }
    // The display's refresh rate in Hz; 0 when it does not say.
    int displayRate() const;

private:
    Window() = default;
    // The window's pixels become the display's mode and the screen's size when they changed
    // (or `always`); positions map to the render size either way.
    void takeSize(Engine& engine, InputMapper& input, bool always);
    void mapInput(Engine& engine, InputMapper& input);
    void toggleFullScreen(Engine& engine, InputMapper& input);
    void setVsync(bool on);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowContext> context_;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    unsigned screenVersion_ = 0; // the engine's screen version the window last matched
    bool fullScreen_ = false;    // the player's F11
    bool paced_ = true;
    bool vsync_ = false;
    bool softwareGl_ = false;    // a renderer on the CPU, whose presenting never waits
    bool contextVsyncs_ = false; // presenting waits for vertical blanks
    bool cursorVisible_ = true;
    bool hadEvents_ = false;
    bool needsRepaint_ = false;
    int cursorLock_ = 0;
};

} // namespace lantern
