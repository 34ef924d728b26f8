#include "player/window/LoadingScreen.h"

#include "engine/assets/Assets.h"
#include "engine/scene/SceneManager.h"
#include "player/Session.h"
#include "player/render/FrameRenderer.h"
#include "tests/player/RunOutput.h"
#include "tests/player/render/OffscreenTarget.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace lantern {
namespace {

// The demo on an engine, drawn into an offscreen target of 320 x 180.
struct LoadingFixture {
    test::TempFolder dir;
    test::OffscreenTarget target{320, 180};
    std::unique_ptr<Session> session;
    std::unique_ptr<FrameRenderer> view;
    double now = 0.0;

    LoadingFixture() {
        std::ostringstream err;
        session = Session::open({test::kDemo, dir.path() / "store.db"}, err);
        std::string error;
        if (session && target.ready())
            view = FrameRenderer::create(session->engine(), error);
        EXPECT_TRUE(view) << error << err.str();
    }
    ~LoadingFixture() { view.reset(); }
    Engine& engine() { return session->engine(); }
    int pictures() {
        int n = 0;
        for (const AssetInfo* a : engine().assets().all())
            n += (a->kind == AssetKind::Texture || a->kind == AssetKind::Sprite) && !a->file.empty() ? 1 : 0;
        return n;
    }
};

TEST(LoadingScreen, ASlowLoadShowsItsProgressAndAQuickOneNothing) {
    LoadingFixture f;
    ASSERT_TRUE(f.view);
    ASSERT_GT(f.pictures(), 20);
    // Every file read takes a tenth of a second: past the quarter second the bar shows, rising.
    std::vector<float> shown;
    LoadingScreen slow(f.engine(), 0.25, [&] { return f.now += 0.1; });
    EXPECT_TRUE(slow.load(*f.view, [&](float p) { shown.push_back(p); }));
    ASSERT_GE(shown.size(), 3u);
    EXPECT_GT(shown.front(), 0.0f) << "not before the delay";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 1.0f);
    // Every picture read once (sprites of one file share it).
    EXPECT_GT(f.view->textures().fileCount(), 20u);
    EXPECT_LE(f.view->textures().fileCount(), static_cast<std::size_t>(f.pictures()));

    // Nothing loaded since: nothing to do. A scene loaded: its pictures are read already.
    shown.clear();
    EXPECT_FALSE(slow.load(*f.view, [&](float p) { shown.push_back(p); }));
    ASSERT_TRUE(f.engine().scenes().loadNow(1));
    EXPECT_TRUE(slow.load(*f.view, [&](float p) { shown.push_back(p); }));
    EXPECT_TRUE(shown.empty());

    // A load quicker than the delay shows nothing.
    LoadingFixture g;
    ASSERT_TRUE(g.view);
    LoadingScreen quick(g.engine(), 0.25, [] { return 0.0; });
    EXPECT_TRUE(quick.load(*g.view, [&](float p) { shown.push_back(p); }));
    EXPECT_TRUE(shown.empty());
}

TEST(LoadingScreen, TheBarIsFilledToItsProgressOnBlack) {
    LoadingFixture f;
    ASSERT_TRUE(f.view);
    f.target.bind();
    LoadingScreen::draw(f.engine(), *f.view, 320, 180, 0.5f);
    f.target.read();
    // The bar spans x 80..240 from y 108, 12 pixels high (1/24 of 180 is below the least).
    const auto lum = [&](int x, int y) {
        const auto p = f.target.at(x, y);
        return p[0] + p[1] + p[2];
    };
    EXPECT_EQ(lum(40, 20), 0) << "black around it";
    EXPECT_EQ(lum(300, 114), 0);
    EXPECT_GT(lum(120, 114), lum(200, 114) + 60) << "filled on the left half only";
    EXPECT_GT(lum(200, 114), 0) << "the empty part of the bar shows";
}

} // namespace
} // namespace lantern
