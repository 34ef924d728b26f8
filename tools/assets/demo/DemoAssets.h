#pragma once

// The demo's generated assets, by kind: each adds its files (path under demo/assets/ -> bytes) to
// the list the generator writes or checks.

#include "tools/assets/GeneratedFiles.h"

namespace lantern::tools {

void addTextures(Files& files);        // textures/: tiling floors, walls and props
void addSprites(Files& files);         // ui/: battery pictures, crosshairs, panels, buttons, joystick, icons
void addModels(Files& files);          // models/: low-poly glTF models of props and buildings
void addCharacterModels(Files& files); // models/: the enemies, the statue and the watcher
void addSounds(Files& files);          // sounds/: synthesised WAV clips and music loops
void addFont(Files& files);            // fonts/: the game's pixel font

} // namespace lantern::tools
