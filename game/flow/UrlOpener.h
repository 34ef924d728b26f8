#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// Opens a web page in the system's browser; the application refuses anything but http(s).
class UrlOpener : public Component {
public:
    std::string Url;

    void Open();

    static void reflect(TypeBuilder<UrlOpener>& t) {
        t.describe("Opens a web page in the system browser (http and https only).");
        t.field("Url", &UrlOpener::Url, "the address opened")
            .operation("Open", &UrlOpener::Open, "opens Url");
    }
};

} // namespace lantern
