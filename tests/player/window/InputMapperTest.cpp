/*
 * Feeds SDL events to the mapper and checks what the engine's input reports after the next frame.
 * Most tests fill in the events by hand and pass them straight to mapper.handle(), while the
 * controller test attaches a virtual device and lets SDL queue the events. The engine must run a
 * frame between an event and its check, since states such as "pressed" or "ended" belong to one
 * frame. The orbit test goes one step further and measures how far a camera turns.
 */
#include "player/window/InputMapper.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/controls/SwipeCameraController.h"

#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lantern;

namespace {

// SDL with the dummy video driver: no display, but controllers, fingers and keys pass through.
class InputMapperTest : public testing::Test {
protected:
    InputMapperTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The result is kept rather than asserted here: only the controller test needs SDL
        // running, as the others build their events themselves.
        sdl = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
        // A window of 400 x 300 points drawn at twice the density: 800 x 600 pixels.
        mapper.setWindowSize(400, 300, 800, 600);
    }
    ~InputMapperTest() override {
        if (sdl)
            SDL_Quit();
    }

    // An auto-repeat is an ordinary key-down event with the repeat flag set, which is all that
    // tells it from a new press.
    void key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        mapper.handle(e);
    }
    // Positions are in window points from the top left, as SDL reports them. `which` names the
    // mouse; SDL_TOUCH_MOUSEID marks an event SDL made up from a finger.
    void mouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        mapper.handle(e);
    }
    void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        mapper.handle(e);
    }
    // Finger positions are fractions of the window from 0 to 1, measured from the top left, not
    // points or pixels.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        mapper.handle(e);
    }
    // Hands what SDL has queued (controllers) to the mapper.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            mapper.handle(e);
    }
    Input& input() { return t.engine.input(); }
    void frame() { t.run(1); }

    bool sdl = false;
    test::TestEngine t;
    // Declared after the engine it is built on, since members are initialised in the order of
    // declaration.
    InputMapper mapper{t.engine};
};

TEST(InputMapperKeys, ScancodesNameTheEnginesKeys) {
    // The cases take the ends of each run of keys. Digits need both 0 and 1 because SDL numbers
    // its scancodes 1 to 9 and then 0, on the main row and the keypad alike, so 0 cannot be
    // reached by counting up from it. Keys the engine has no name for give Key::None.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_1, Key::Alpha1},
        {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_KP_0, Key::Keypad0},
        {SDL_SCANCODE_KP_7, Key::Keypad7},
        {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_RALT, Key::RightAlt},
        {SDL_SCANCODE_SLASH, Key::Slash},
        {SDL_SCANCODE_CAPSLOCK, Key::None},
        {SDL_SCANCODE_F13, Key::None},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(InputMapper::keyFor(code), expected) << SDL_GetScancodeName(code);
}

TEST_F(InputMapperTest, KeysPressAndReleaseAndRepeatsChangeNothing) {
    key(SDL_SCANCODE_W, true);
    frame();
    EXPECT_TRUE(input().getKeyDown(Key::W));
    // W also drives the "Vertical" axis, so a single event shows up both as a key and as an axis.
    EXPECT_GT(input().getAxisRaw("Vertical"), 0.0f);

    key(SDL_SCANCODE_W, true, true); // auto-repeat: still the same press
    frame();
    EXPECT_TRUE(input().getKey(Key::W));
    EXPECT_FALSE(input().getKeyDown(Key::W));

    key(SDL_SCANCODE_W, false);
    frame();
    EXPECT_TRUE(input().getKeyUp(Key::W));
    EXPECT_FALSE(input().getKey(Key::W));
}

TEST_F(InputMapperTest, MouseIsInPixelsFromTheBottomLeft) {
    mouseMove(0, 0); // the first position moves nothing
    frame();
    // The window is 600 pixels high and rows count from 0, so the top row is 599 when measured
    // from the bottom.
    EXPECT_EQ(input().mousePosition(), Vec2(0.0f, 599.0f));

    // No move comes first, so the button event's own position must count as travel. The point
    // (100, 50) is pixel (200, 100), which is 599 - 100 = 499 from the bottom, giving a delta of
    // (200, -100).
    mouseButton(SDL_BUTTON_RIGHT, true, 100, 50);
    frame();
    EXPECT_EQ(input().mousePosition(), Vec2(200.0f, 499.0f));
    EXPECT_EQ(input().mouseDelta(), Vec2(200.0f, -100.0f));
    EXPECT_TRUE(input().getKeyDown(Key::Mouse1));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise amount is filled in and the whole-step field stays 0, so the scroll has to
    // come from this one. The flipped direction turns 2 into -2.
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    mapper.handle(wheel);
    mouseButton(SDL_BUTTON_RIGHT, false, 100, 50);
    frame();
    EXPECT_FLOAT_EQ(input().mouseScroll(), -2.0f);
    EXPECT_TRUE(input().getKeyUp(Key::Mouse1));
}

TEST_F(InputMapperTest, SdlsMouseCopiesOfFingersAreIgnored) {
    mouseButton(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID);
    mouseMove(20, 20, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_FALSE(input().getKey(Key::Mouse0));
    // Had the copied move counted, the position would be (40, 559).
    EXPECT_EQ(input().mousePosition(), Vec2(0.0f));
}

// SDL's finger ids can be any number, while the engine's touches take the lowest free one from 0.
// Positions scale by the pixel size with y turned over: (0.25, 0.25) becomes 0.25 x 800 = 200 and
// 0.75 x 600 = 450.
TEST_F(InputMapperTest, FingersBecomeTouchesNumberedFromZero) {
    finger(SDL_FINGERDOWN, 1234, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 99, 0.5f, 1.0f);
    frame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touches()[0].fingerId, 0);
    EXPECT_EQ(input().touches()[0].position, Vec2(200.0f, 450.0f));
    EXPECT_EQ(input().touches()[1].fingerId, 1);
    EXPECT_EQ(input().touches()[1].position, Vec2(400.0f, 0.0f));

    finger(SDL_FINGERUP, 1234, 0.25f, 0.25f);
    finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f);
    frame();
    // A lifted finger is still listed for one frame as Ended, so it keeps its place ahead of the
    // finger that is still down.
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input().touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(input().touches()[1].position, Vec2(400.0f, 300.0f));

    // The freed id is the next finger's.
    finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f);
    frame();
    ASSERT_EQ(input().touchCount(), 2);
    // Touches are listed in the order they began, not by id: the finger still down keeps id 1 and
    // comes first, and the new one follows with id 0.
    EXPECT_EQ(input().touches()[1].fingerId, 0);
}

TEST_F(InputMapperTest, MouseAsTouchMakesTheLeftButtonAFinger) {
    // A second mapper on the same engine, with the mouse acting as a finger. The fixture's own
    // mapper gets no events here, so what the input shows comes from this one.
    InputMapper touchMapper(t.engine, true);
    touchMapper.setWindowSize(400, 300, 400, 300);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    touchMapper.handle(e);
    frame();
    ASSERT_EQ(input().touchCount(), 1);
    // This window has one pixel per point, and the position is worked out as for a mouse: 300 - 1
    // - 20 = 279.
    EXPECT_EQ(input().touches()[0].position, Vec2(10.0f, 279.0f));
    EXPECT_FALSE(input().getKey(Key::Mouse0));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 20;
    touchMapper.handle(move);
    frame();
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input().touches()[0].position, Vec2(30.0f, 279.0f));

    // The press event is used again and still carries its old position, so only the phase is
    // checked after the release.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    touchMapper.handle(e);
    frame();
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Ended);
}

// `play --mouse-touch` with the cursor locked: a drag of the mouse acting as a finger is a touch
// drag, and its travel must not reach the mouse axes as well, or the orbit camera (which reads
// both) turns twice as far as under a real finger. Mouse look after the drag goes on unjumped.
TEST(InputMapperOrbit, OneMouseFingerDragTurnsTheOrbitOnceAsAFingerDoes) {
    test::UiScene ui;
    registerGameTypes(ui.engine.types());
    auto* orbit = ui.element(*ui.canvas("Canvas"), "SwipeArea", test::UiScene::stretched())
                      ->gameObject()
                      .addComponent<SwipeCameraController>();
    InputMapper mapper(ui.engine, true);
    mapper.setWindowSize(800, 600, 800, 600);
    // Sends one event and runs one frame, so press, move and release are seen in separate frames.
    auto send = [&](Uint32 type, int xrel) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        if (type == SDL_MOUSEMOTION) {
            // The reported position stays at the centre, and the travel is carried by xrel alone.
            e.motion.x = 400;
            e.motion.y = 300;
            e.motion.xrel = xrel;
        }
        mapper.handle(e);
        ui.run(1);
    };
    send(SDL_MOUSEMOTION, 0); // the first position, at the centre, moves nothing
    mapper.setRelativeMouse(true);
    ASSERT_EQ(ui.engine.input().cursorLock(), CursorLock::Locked);

    // Measures the change in yaw rather than its value, so the drags can follow one another
    // without resetting the camera.
    auto turned = [&](auto drag) {
        const float before = orbit->yaw();
        drag();
        return orbit->yaw() - before;
    };
    // The finger goes from 0.5 to 0.625 of an 800 pixel width, which is 100 pixels, the same
    // travel the mouse is given below.
    const float byFinger = turned([&] {
        for (const auto& [type, x] :
             {std::pair{SDL_FINGERDOWN, 0.5f}, {SDL_FINGERMOTION, 0.625f}, {SDL_FINGERUP, 0.625f}}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = 3;
            e.tfinger.x = x;
            e.tfinger.y = 0.5f;
            mapper.handle(e);
            ui.run(1);
        }
    });
    EXPECT_FLOAT_EQ(byFinger, 20.0f); // 100 pixels x 0.2 degrees per pixel
    const float byMouseFinger = turned([&] {
        send(SDL_MOUSEBUTTONDOWN, 0);
        send(SDL_MOUSEMOTION, 100);
        send(SDL_MOUSEBUTTONUP, 0);
    });
    // If the drag reached the mouse axes too, they would add 100 x 0.1 x 2 = 20 degrees and the
    // turn would be 40.
    EXPECT_FLOAT_EQ(byMouseFinger, byFinger);
    // 50 pixels x the axis' 0.1 x 2 degrees per unit, and nothing of the drag before it.
    EXPECT_FLOAT_EQ(turned([&] { send(SDL_MOUSEMOTION, 50); }), 10.0f);
}

TEST_F(InputMapperTest, ControllerTakesASlotAndItsButtonsAndSticksFollowTheSettings) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    // Empties the queue first, so that what the later calls hand over comes from the virtual
    // device.
    pump();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The calls that set a virtual button or axis need an open joystick, so the test holds a
    // handle of its own.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
    pump();
    frame();
    ASSERT_FALSE(input().gamepadNames().empty());
    EXPECT_FALSE(input().gamepadNames()[0].empty());

    // The right shoulder is button 5: the default "Grab".
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    // SDL applies the values set above when it next updates its joysticks, which polling does;
    // without this no event would exist.
    pump();
    frame();
    EXPECT_TRUE(input().getKey(Key::Joystick1Button5));
    EXPECT_TRUE(input().getButton("Grab"));
    EXPECT_FLOAT_EQ(input().getAxisRaw("Horizontal"), 1.0f);

    // Unplugged: its buttons are released and its slot emptied.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    pump();
    frame();
    // The slot stays in the list without a name, so index 0 can still be read after the
    // unplugging.
    EXPECT_EQ(input().gamepadNames()[0], "");
    EXPECT_FALSE(input().getButton("Grab"));
    // The stick was never moved back to the centre, so the axis returns to 0 only because the
    // controller is gone.
    EXPECT_FLOAT_EQ(input().getAxisRaw("Horizontal"), 0.0f);
}

} // namespace
