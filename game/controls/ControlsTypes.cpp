/*
 * Adds the control components, such as camera, pointer, joystick and button behaviours, to the
 * type registry it is given. Each class is paired with a string that matches its C++ name, and the
 * function keeps no state of its own.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/controls/AutoSelectFirstButton.h"
#include "game/controls/CameraAutoDeactivateOthers.h"
#include "game/controls/ControllerDetector.h"
#include "game/controls/JoystickPointerOldInput.h"
#include "game/controls/MoveCamera.h"
#include "game/controls/RotateToCameraWhenMoving.h"
#include "game/controls/SmoothFollowRotation.h"
#include "game/controls/SwipeCameraController.h"
#include "game/controls/SwipeJoystick.h"
#include "game/controls/SwipeToMouseInput.h"
#include "game/controls/TouchLook.h"
#include "game/controls/TrivetJoystick.h"
#include "game/controls/UIButtonKeyPress.h"
#include "game/controls/UIButtonNavigation.h"
#include "game/controls/UIKeyPress.h"
#include "game/controls/touchCam.h"
#include "game/controls/vButtonOnOFF.h"

namespace lantern {

void registerControlsTypes(TypeRegistry& types) {
    types.add<SwipeCameraController>("SwipeCameraController");
    types.add<SwipeToMouseInput>("SwipeToMouseInput");
    // The string repeats the class's spelling, lower-case first letter included. It is passed
    // separately from the class, so renaming the class leaves the registered name as it was.
    types.add<touchCam>("touchCam");
    types.add<TouchLook>("TouchLook");
    types.add<SwipeJoystick>("SwipeJoystick");
    types.add<JoystickPointerOldInput>("JoystickPointerOldInput");
    types.add<UIButtonNavigation>("UIButtonNavigation");
    types.add<UIButtonKeyPress>("UIButtonKeyPress");
    types.add<AutoSelectFirstButton>("AutoSelectFirstButton");
    types.add<ControllerDetector>("ControllerDetector");
    types.add<UIKeyPress>("UIKeyPress");
    types.add<CameraAutoDeactivateOthers>("CameraAutoDeactivateOthers");
    types.add<SmoothFollowRotation>("SmoothFollowRotation");
    types.add<RotateToCameraWhenMoving>("RotateToCameraWhenMoving");
    types.add<TrivetJoystick>("TrivetJoystick");
    types.add<MoveCamera>("MoveCamera");
    // A further component needs its header included above as well as a line here, since add takes
    // the class as a template argument. ButtonKeyBinding has no line: it is a record described
    // through a RecordBuilder.
    types.add<vButtonOnOFF>("vButtonOnOFF");
}

} // namespace lantern
