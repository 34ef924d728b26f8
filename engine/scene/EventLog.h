#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// Writes its argument to the engine log, so that event hooks in scene data can tell what
// happened ("Door opened").
class EventLog : public Component {
public:
    void info(const std::string& text);
    void warning(const std::string& text);

    static void reflect(TypeBuilder<EventLog>& t) {
        t.describe("Writes a text to the engine log, so that a hook in a scene can say what happened.");
        t.operation("Info", &EventLog::info, "writes the text as an information line")
            .operation("Warning", &EventLog::warning, "writes the text as a warning line");
    }
};

} // namespace lantern
