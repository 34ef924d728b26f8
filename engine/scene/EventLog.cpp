/*
 * Passes text on to the engine log, with one severity per method.
 */
#include "engine/scene/EventLog.h"

#include "engine/core/Log.h"

namespace lantern {

void EventLog::info(const std::string& text) {
    log().info(text);
}
void EventLog::warning(const std::string& text) {
    log().warning(text);
}

} // namespace lantern
