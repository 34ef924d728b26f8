/*
 * Hands the configured Url to the application when Open is called.
 */
#include "game/flow/UrlOpener.h"

#include "engine/core/Engine.h"

namespace lantern {

void UrlOpener::Open() {
    engine().app().openUrl(Url);
}

} // namespace lantern
