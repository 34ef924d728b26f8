#pragma once

#include <string>
#include <vector>

namespace lantern {

class Engine;
class InputScript;

// Checks the names a script's timed lines use against the project opened on `engine`, before the
// run starts: keys and the input settings' buttons and axes (press, release, tap, axis), and the
// component types, operations and fields named by call, set and enable, with the argument each
// operation takes (none, or one of its kind), and what dump reads (player/Dump.h). Objects are not
// checked: a scene loaded later may hold them. Appends "FILE:LINE: what" for each problem.
void checkScriptNames(const InputScript& script, Engine& engine, std::vector<std::string>& errors);

} // namespace lantern
