#pragma once

#include "engine/scene/EventHook.h"
#include "player/render/SpriteBatch.h"

#include <functional>
#include <set>
#include <vector>

namespace lantern {

class Engine;
class FrameRenderer;
struct AssetInfo;

// The pictures of a scene read before it is first drawn, with a progress bar on the screen when
// that takes longer than a moment. When a scene has loaded, every texture and sprite the project
// names that the window has not read yet goes to the GPU, one file at a time; once `delay`
// seconds have gone by, `show` is called between files (at most 30 times a second) with the part
// done (0..1), to draw the bar and present it. Quick loads show nothing.
class LoadingScreen {
public:
    using Clock = std::function<double()>; // seconds, steady
    using Show = std::function<void(float progress)>;

    LoadingScreen(Engine& engine, double delay, Clock clock);

    // Reads what the scenes loaded since the last call need; true when a scene had loaded.
    bool load(FrameRenderer& view, const Show& show);
    // The bar (the "loadingBar" and "loadingBarFill" sprites, or plain colours without them)
    // across the middle of a view of width x height pixels, on black; the caller binds the target
    // and presents it.
    static void draw(Engine& engine, FrameRenderer& view, int width, int height, float progress);

private:
    Engine* engine_;
    double delay_;
    Clock clock_;
    bool pending_ = true; // the first scene loads before the window's first frame
    std::set<const AssetInfo*> read_;
    ScopedConnection loaded_;
};

} // namespace lantern
