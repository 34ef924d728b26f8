/*
 * Opens a session for each pair of scene and display size, and measures element boxes and text ink
 * in screen pixels. DemoLayout owns the session: check() walks the tree, gathers problems as
 * strings and leaves the boxes of the root's placed children in `hud_`, which checkOverlay()
 * compares with the overlay's labels. The canvas must therefore be checked before the overlay, and
 * the panels, whose checks overwrite `hud_`, after it. Problems are reported together for each
 * size, so one misplaced element does not hide the others.
 */
#include "engine/app/Screen.h"
#include "engine/render/Overlay.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/Session.h"
#include "player/render/ui/TextLayout.h"
#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// Every UI layout of the demo at the screen shapes of phones and tablets: nothing off screen, no
// text outside its rectangle, and no placed element over another (siblings with what is drawn
// under them, such as a label beside its slider, and the frame-rate text over the HUD), as loaded
// and with each panel open.

namespace lantern {
namespace {

struct Shape {
    int width, height;
};
// 2340x1080 also appears turned upright, and 1024x768 is the 4:3 shape.
constexpr Shape kShapes[] = {{1920, 1080}, {1280, 720}, {2340, 1080}, {1080, 2340}, {1024, 768}};

// Screen pixels from the top left, as text is laid out.
struct Box {
    float left, top, right, bottom;
    // The boxes must share more than half a pixel on both axes, so neighbours that touch or differ
    // by rounding pass: 0 to 100.4 beside 100 to 200 shares only 0.4.
    bool overlaps(const Box& o) const {
        return std::min(right, o.right) - std::max(left, o.left) > 0.5f &&
               std::min(bottom, o.bottom) - std::max(top, o.top) > 0.5f;
    }
    bool inside(const Box& o, float slack) const {
        return left >= o.left - slack && top >= o.top - slack && right <= o.right + slack &&
               bottom <= o.bottom + slack;
    }
};
std::string str(const Box& b) {
    return fmt::format("({:.0f},{:.0f})-({:.0f},{:.0f})", b.left, b.top, b.right, b.bottom);
}

// A component that is present but not live counts the same as a missing one.
template <class T> T* live(GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->live() ? c : nullptr;
}
// One live component of these kinds is enough. A bare container has no box of its own, but the
// walks below still visit its children.
bool drawn(GameObject& o) {
    return live<Image>(o) || live<Text>(o) || live<RichLabel>(o) || live<Slider>(o) || live<Button>(o);
}
// The anchors must agree on both axes: an element stretched only across, from (0, 0) to (1, 0), is
// not placed.
bool placed(const RectTransform& r) {
    return r.anchorMin == r.anchorMax; // a stretched element is a background to its siblings
}

class DemoLayout {
public:
    DemoLayout(const test::TempFolder& dir, int scene, Shape shape) {
        std::ostringstream err;
        // The store file is named after the scene, so all the shapes of one scene share it within
        // the test's folder.
        session_ = Session::open({test::kDemo, dir.path() / fmt::format("{}.db", scene)}, err);
        Engine& e = session_->engine();
        // The display is set before the scene loads, so the first layout already has this shape.
        e.screen().setDisplay({shape.width, shape.height, 60}, {{shape.width, shape.height, 60}});
        e.scenes().loadNow(scene);
        frames(3);
    }
    Engine& engine() { return session_->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().frame(1.0 / 60.0);
    }
    // Screen rectangles have y growing upward from the bottom, so the vertical edges are flipped.
    // At a height of 1080, y 100 with height 50 becomes top 930 and bottom 980.
    Box box(const RectTransform& r) {
        const UiRect s = r.screenRect();
        const float h = static_cast<float>(engine().screen().height());
        return {s.x, h - s.y - s.height, s.x + s.width, h - s.y};
    }

    // The boxes of the drawn elements of the live tree under and at `o`, with their objects.
    void drawnBoxes(GameObject& o, std::vector<std::pair<GameObject*, Box>>& out) {
        // An inactive object hides everything under it, so the walk ends here.
        if (!o.activeInHierarchy())
            return;
        if (const RectTransform* r = o.getComponent<RectTransform>(); r && drawn(o))
            out.emplace_back(&o, box(*r));
        for (const auto& owned : o.children())
            drawnBoxes(*owned, out);
    }

    // The problems of the live tree under `root`: placed siblings (each with what is drawn under
    // it) checked among themselves.
    void check(GameObject& root, std::vector<std::string>& problems) {
        const Box screen{0, 0, static_cast<float>(engine().screen().width()),
                         static_cast<float>(engine().screen().height())};
        std::vector<std::pair<GameObject*, Box>> siblings; // every box of every placed sibling so far
        for (const auto& owned : root.children()) {
            GameObject* child = owned.get();
            // Closed panels are skipped, which is why the test opens each one in turn.
            if (!child->activeInHierarchy())
                continue;
            const RectTransform* r = child->getComponent<RectTransform>();
            // A child that draws nothing is not compared with its siblings; its own children are
            // still checked among themselves by the recursion below.
            if (r && drawn(*child)) {
                const Box b = box(*r);
                if (!b.inside(screen, 0.5f))
                    problems.push_back(fmt::format("{} {} is off screen", child->path(), str(b)));
                inkInside(*child, b, problems);
                if (placed(*r)) {
                    std::vector<std::pair<GameObject*, Box>> mine;
                    // The list starts with the child itself. It is compared only with earlier
                    // siblings and added afterwards, so a pair is reported once and an element is
                    // never held against its own parts.
                    drawnBoxes(*child, mine);
                    for (const auto& [part, pb] : mine)
                        for (const auto& [other, ob] : siblings)
                            if (pb.overlaps(ob))
                                problems.push_back(fmt::format("{} {} overlaps {} {}", part->path(), str(pb),
                                                               other->path(), str(ob)));
                    siblings.insert(siblings.end(), mine.begin(), mine.end());
                }
            }
            check(*child, problems);
        }
        // Set after the recursion, so the outermost call writes last and its list is the one that
        // stays.
        hud_ = siblings;
    }
    // The frame-rate text (an overlay label) against the HUD under the canvas.
    void checkOverlay(std::vector<std::string>& problems) {
        for (const OverlayDraw& d : engine().overlay().drawList()) {
            if (d.kind != OverlayDraw::Kind::Label)
                continue;
            // The label's rectangle is already measured from the top left, so it needs no flip.
            const Box ink = layOut(d.text, false, nullptr, static_cast<float>(d.style.fontSize),
                                   {d.rect.x, d.rect.y, d.rect.x + d.rect.width, d.rect.y + d.rect.height},
                                   d.style.alignment, true);
            // The ink is compared, not the label's rectangle, so a roomy rectangle may reach over
            // the HUD as long as its glyphs do not.
            for (const auto& [other, ob] : hud_)
                if (ink.overlaps(ob))
                    problems.push_back(
                        fmt::format("overlay text {} overlaps {} {}", str(ink), other->path(), str(ob)));
        }
    }

private:
    void inkInside(GameObject& o, const Box& b, std::vector<std::string>& problems) {
        // A font size of 20 at a scale of 1.5 is laid out at 30 pixels.
        const float scale = o.transform().lossyScale().x; // canvas units to pixels
        Box ink{};
        if (const Text* t = live<Text>(o); t && !t->text.empty())
            ink = layOut(t->text, false, fileOf(t->font), static_cast<float>(t->fontSize) * scale, b,
                         t->alignment, t->wrap);
        else if (const RichLabel* l = live<RichLabel>(o); l && !l->text.empty())
            ink = layOut(l->text, true, fileOf(l->font), l->fontSize * scale, b, l->alignment, l->wrap);
        else
            return;
        // Glyph edges may pass the rectangle by up to one pixel.
        if (!ink.inside(b, 1.0f))
            problems.push_back(fmt::format("{}: text {} outside {}", o.path(), str(ink), str(b)));
    }
    static const AssetInfo* fileOf(const FontAsset& font) { return font ? font.info() : nullptr; }
    // Returns the smallest box around the visible glyphs, in the same top-left pixels as `b`.
    Box layOut(const std::string& text, bool rich, const AssetInfo* font, float size, const Box& b,
               TextAnchor alignment, bool wrap) {
        const TextStyle style{FontStyle::Regular, colors::white, size};
        // Either call fills `runs_`, which the layout reads next, so it must come first.
        rich ? parseRichText(text, style, runs_) : plainText(text, style, runs_);
        layout_.layout(text, runs_, font, {b.left, b.top, b.right - b.left, b.bottom - b.top}, alignment,
                       wrap);
        // The box starts inside out, so the first visible glyph sets all four edges.
        Box ink{1e9f, 1e9f, -1e9f, -1e9f};
        for (const PlacedGlyph& g : layout_.glyphs()) {
            // Glyphs without width leave no ink and must not stretch the box.
            if (g.box.width <= 0.0f)
                continue;
            ink = {std::min(ink.left, g.box.x), std::min(ink.top, g.box.y),
                   std::max(ink.right, g.box.x + g.box.width), std::max(ink.bottom, g.box.y + g.box.height)};
        }
        // Still inside out means that no glyph was visible; returning `b` then passes the check
        // against the text's own rectangle.
        return ink.left > ink.right ? b : ink;
    }

    std::unique_ptr<Session> session_;
    FontLibrary fonts_;
    // Built from `fonts_`. Members are initialised in the order of declaration, so `fonts_` must
    // stay above it.
    TextLayout layout_{fonts_};
    std::vector<TextRun> runs_;
    // The pointers belong to the loaded scene and serve to name elements in messages, so the list
    // must be used while those objects exist.
    std::vector<std::pair<GameObject*, Box>> hud_;
};

// The panels each scene can show, opened one at a time.
const std::vector<std::string> kPanels[] = {
    {"Canvas/Settings Panel"},
    {"Canvas/Pause Panel", "Canvas/Options Panel", "Canvas/Hint Panel"},
    {"Canvas/Pause Panel", "Canvas/Options Panel"},
    {"Canvas/Pause Panel", "Canvas/Options Panel", "Canvas/Hint Panel"},
    {"Canvas/Pause Panel", "Canvas/Options Panel", "Canvas/Keypad Panel", "Canvas/Spell Panel",
     "Canvas/Quest Panel", "Canvas/Quest Announcement", "Canvas/Hint", "Canvas/Teleport Prompt"}};

GameObject* find(Engine& e, const std::string& path) {
    return e.world().findByPath(path);
}

TEST(DemoLayout, EveryLayoutFitsEveryScreenShape) {
    test::TempFolder dir;
    // The number is both the build index to load and the index into kPanels, so the two must keep
    // the same order.
    for (int scene = 0; scene < 5; ++scene) {
        for (const Shape& shape : kShapes) {
            DemoLayout demo(dir, scene, shape);
            GameObject* canvas = find(demo.engine(), "Canvas");
            ASSERT_TRUE(canvas) << scene;
            // The device offers only its own mode, so the settings' resolution (and the scaler's
            // fraction of it) keeps its shape.
            const Screen& screen = demo.engine().screen();
            ASSERT_NEAR(static_cast<float>(screen.width()) / static_cast<float>(screen.height()),
                        static_cast<float>(shape.width) / static_cast<float>(shape.height), 0.01f)
                << "scene " << scene << " at " << shape.width << "x" << shape.height;
            std::vector<std::string> problems;
            demo.check(*canvas, problems);
            demo.checkOverlay(problems);
            for (const std::string& path : kPanels[scene]) {
                GameObject* panel = find(demo.engine(), path);
                ASSERT_TRUE(panel) << path;
                // The earlier state is put back after the check, so the next panel is measured
                // without this one open.
                const bool was = panel->activeSelf();
                panel->setActive(true);
                // A frame has to run before the boxes of the opened panel are measured.
                demo.frames(1);
                std::vector<std::string> open;
                // With the panel as root, its contents are compared with each other and the
                // screen, not with the HUD that it may cover.
                demo.check(*panel, open);
                for (const std::string& p : open)
                    problems.push_back(path + " open: " + p);
                panel->setActive(was);
                demo.frames(1);
            }
            for (const std::string& p : problems)
                ADD_FAILURE() << "scene " << scene << " at " << shape.width << "x" << shape.height << ": "
                              << p;
        }
    }
}

} // namespace
} // namespace lantern
