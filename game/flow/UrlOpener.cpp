/*
 * Hands the component's current Url to the application when Open runs.
 */
#include "game/flow/UrlOpener.h"

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"

namespace lantern {

void UrlOpener::Open() {
    engine().app().openUrl(Url);
}

} // namespace lantern
