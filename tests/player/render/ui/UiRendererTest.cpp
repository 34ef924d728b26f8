/*
 * Draws UI elements and overlay items into an offscreen image and checks the pixels read back. A
 * test puts elements on the fixture's canvas, draw() clears the target, runs the UiRenderer and
 * reads the result, and region() counts and bounds the pixels that pass a colour test. Pictures
 * arrive as image files: addImage() writes a PNG and registers an asset that names it. The order
 * of set-up matters: the target must be ready before the batch, cache and renderer are made, and
 * the renderer, built on the other two, is released first.
 */
#include "player/render/ui/UiRenderer.h"

#include "engine/assets/Assets.h"
#include "engine/render/Overlay.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Text.h"
#include "player/render/Screenshot.h"
#include "tests/player/render/OffscreenTarget.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

// The UI drawn on the real renderer, offscreen, on a 160 x 90 screen drawn one to one.

namespace lantern {
namespace {

using Rgb = std::array<int, 3>;

constexpr int kWidth = 160;
constexpr int kHeight = 90;

// The pixels that match, and their bounds.
struct Region {
    // Bounds start inside out, so the first match sets them all. Without a match left stays 160
    // and right -1, which some bound checks would pass, so tests look at the count as well.
    int count = 0;
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
};

class UiRendererTest : public testing::Test {
protected:
    UiRendererTest() : ui(kWidth, kHeight), target(kWidth, kHeight) {}

    void SetUp() override {
        ASSERT_TRUE(target.ready());
        std::string error;
        batch = SpriteBatch::create(error);
        ASSERT_TRUE(batch) << error;
        textures = std::make_unique<TextureCache>(ui.log, ui.engine.assets());
        renderer = std::make_unique<UiRenderer>(ui.engine, *batch, *textures);
        canvas = ui.canvas("Canvas");
    }
    void TearDown() override {
        renderer.reset(); // its textures go while the context is current
        textures.reset();
        batch.reset();
    }

    // A sprite (or texture) of an image file written from rows of colours, top row first.
    void addImage(AssetKind kind, const std::string& name, const std::vector<std::vector<Rgb>>& rows,
                  PixelRect rect = {}, SpriteBorder border = {}) {
        // The width comes from the first row, so there must be at least one row and all must be
        // equally long.
        const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
        std::vector<std::uint8_t> rgba;
        for (const auto& row : rows)
            for (const Rgb& c : row)
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                         static_cast<std::uint8_t>(c[2]), 255});
        const std::filesystem::path file = dir.path() / (name + ".png");
        std::string error;
        // A failure here leaves only this helper: the test goes on, without the asset.
        ASSERT_TRUE(writePng(file, w, h, rgba, error)) << error;
        AssetInfo info;
        info.kind = kind;
        info.name = name;
        // A zero rectangle means the whole image. Otherwise the asset has the rectangle's size: 8
        // x 8 for a half of a 16 x 8 atlas.
        info.width = rect.width ? rect.width : w;
        info.height = rect.height ? rect.height : h;
        info.file = file.string();
        info.rect = rect;
        info.border = border;
        ui.engine.assets().add(info);
    }
    // An element at pixels (x, y) from the top left of the screen, w x h.
    GameObject& element(const std::string& name, int x, int y, int w, int h, bool image = true) {
        // The element hangs by its top left corner from that of the canvas, which is (0, 1)
        // because y points up there. A distance down the screen is therefore negative: pixel (20,
        // 10) becomes (20, -10).
        test::UiScene::Layout layout{{0, 1},
                                     {0, 1},
                                     {static_cast<float>(w), static_cast<float>(h)},
                                     {static_cast<float>(x), static_cast<float>(-y)},
                                     {0, 1}};
        return ui.element(*canvas, name, layout, image)->gameObject();
    }
    // The component is returned so that a test can change it between two draws.
    Text& text(GameObject& on, const std::string& letters, TextAnchor alignment, int size = 16) {
        Text* t = on.addComponent<Text>();
        t->text = letters;
        t->fontSize = size;
        t->alignment = alignment;
        return *t;
    }
    // Each call starts from opaque black, so a second draw in one test shows nothing of the first,
    // and black pixels mean that nothing was drawn there.
    void draw() {
        target.bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(kWidth, kHeight);
        target.read();
    }
    Region region(const std::function<bool(Rgb)>& match) const {
        Region r;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (match(target.at(x, y))) {
                    ++r.count;
                    r.left = std::min(r.left, x);
                    r.right = std::max(r.right, x);
                    r.top = std::min(r.top, y);
                    r.bottom = std::max(r.bottom, y);
                }
        return r;
    }
    // All three channels must pass the half, so white letters count where they cover most of a
    // pixel, while pure red, green, blue and yellow do not.
    static bool bright(Rgb c) { return c[0] > 128 && c[1] > 128 && c[2] > 128; }

    test::UiScene ui;
    test::TempFolder dir;
    test::OffscreenTarget target;
    std::unique_ptr<SpriteBatch> batch;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<UiRenderer> renderer;
    Canvas* canvas = nullptr;
};

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

TEST_F(UiRendererTest, ANineSliceButtonKeepsItsCornerPixelsWhenStretched) {
    // 12 x 12: 4-pixel red corners, green edges, a blue centre.
    std::vector<std::vector<Rgb>> rows(12, std::vector<Rgb>(12, kBlue));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // A texel near both a side and the top or bottom is a corner: (0, 0) is red, (5, 0)
            // green and (5, 5) blue.
            const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            if (edgeX || edgeY)
                rows[y][x] = edgeX && edgeY ? kRed : kGreen;
        }
    addImage(AssetKind::Sprite, "panel", rows, {}, {4, 4, 4, 4});
    GameObject& button = element("Button", 20, 10, 120, 60);
    button.getComponent<Image>()->sprite = ui.engine.assets().get<AssetKind::Sprite>("panel");
    draw();

    // Each corner is 4 pixels square, as in the sprite (the box spans x 20..139, y 10..69);
    // stretched whole it would be 40 x 20. Three pixels of each are checked, clear of the seam.
    for (const int x0 : {20, 137})
        for (const int y0 : {10, 67})
            for (int y = y0; y < y0 + 3; ++y)
                for (int x = x0; x < x0 + 3; ++x)
                    EXPECT_TRUE(target.near(x, y, kRed)) << x << ", " << y;
    // This point lies inside the 40 x 20 area that would be red if the sprite were stretched
    // whole, so green here shows the slicing.
    EXPECT_TRUE(target.near(30, 11, kGreen)) << "the top edge, beside the corner";
    EXPECT_TRUE(target.near(21, 30, kGreen)) << "the left edge, below the corner";
    EXPECT_TRUE(target.near(80, 40, kBlue)) << "the centre";
    EXPECT_TRUE(target.near(19, 9, {0, 0, 0})) << "outside";
}

TEST_F(UiRendererTest, AnAtlasSpriteShowsOnlyItsRectangle) {
    // A 16 x 8 atlas: a red picture on the left, a green one on the right.
    std::vector<std::vector<Rgb>> rows(8, std::vector<Rgb>(16, kRed));
    for (auto& row : rows)
        std::fill(row.begin() + 8, row.end(), kGreen);
    // The rectangle starts at x = 8 and so takes the green half only.
    addImage(AssetKind::Sprite, "green", rows, {8, 0, 8, 8});
    GameObject& icon = element("Icon", 40, 10, 64, 64);
    icon.getComponent<Image>()->sprite = ui.engine.assets().get<AssetKind::Sprite>("green");
    draw();

    // Eight texels fill 64 pixels, so blending with the red neighbour would tint several columns
    // at the left edge: they would be missing from this count and turn up in the next.
    const Region green = region([](Rgb c) { return c[1] > 200 && c[0] < 30; });
    EXPECT_EQ(green.count, 64 * 64) << "every pixel of the image, edges included";
    EXPECT_EQ(region([](Rgb c) { return c[0] > 20; }).count, 0) << "no texel of the red neighbour";
}

TEST_F(UiRendererTest, ALabelsGlyphsLieInsideItsButtonAndAreNotItsColour) {
    GameObject& button = element("Button", 30, 25, 100, 40);
    button.getComponent<Image>()->color = Color(0.1f, 0.2f, 0.6f, 1.0f);
    // The label fills the button, so centring in the label is centring in the button. It has no
    // image of its own, which would cover the button's colour.
    GameObject& label = ui.element(button, "Label", test::UiScene::stretched(), false)->gameObject();
    text(label, "Play", TextAnchor::MiddleCenter, 20);
    draw();

    // Read two pixels inside the corner, clear of the centred text. The exact value read is used
    // below, since 0.1 x 255 = 25.5 may round either way.
    const Rgb buttonColor = target.at(32, 27);
    EXPECT_TRUE(target.near(32, 27, {26, 51, 153}, 3)) << "the button's colour";
    // The glyphs' pixels, with their smoothed edges: neither the ground nor the button.
    const Region glyphs = region([&](Rgb c) { return c != buttonColor && c != Rgb{0, 0, 0}; });
    EXPECT_GT(glyphs.count, 60);
    // The button covers x 30 to 129 and y 25 to 64, last pixels included.
    EXPECT_GE(glyphs.left, 30);
    EXPECT_LE(glyphs.right, 129);
    EXPECT_GE(glyphs.top, 25);
    EXPECT_LE(glyphs.bottom, 64);
    EXPECT_GT(region(bright).count, 40) << "the letters' own pixels are white";
    // Centred: the ink's middle is the button's within a couple of pixels.
    EXPECT_NEAR((glyphs.left + glyphs.right) / 2.0, 80, 3);
    EXPECT_NEAR((glyphs.top + glyphs.bottom) / 2.0, 45, 4);
}

TEST_F(UiRendererTest, AlignmentPutsTheTextWhereItsModeSays) {
    struct Case {
        TextAnchor alignment;
        bool right;
        bool lower;
    };
    // No image on the panel: a white one would count as bright.
    GameObject& panel = element("Panel", 0, 0, kWidth, kHeight, false);
    Text& t = text(panel, "Go", TextAnchor::UpperLeft);
    for (const Case& c :
         {Case{TextAnchor::UpperLeft, false, false}, Case{TextAnchor::UpperRight, true, false},
          Case{TextAnchor::LowerLeft, false, true}, Case{TextAnchor::LowerRight, true, true}}) {
        // The same component is drawn four times, so a layout kept from the previous mode would
        // show in the wrong corner.
        t.alignment = c.alignment;
        draw();
        const Region ink = region(bright);
        // Stops on an empty region, whose starting bounds would make the comparisons below
        // meaningless.
        ASSERT_GT(ink.count, 10) << static_cast<int>(c.alignment);
        // Comparing both edges with the middle shows that the ink lies wholly in one half: a word
        // across the middle would start left of 80 and end right of it, and fail one of the two.
        EXPECT_EQ(ink.left >= kWidth / 2, c.right) << static_cast<int>(c.alignment);
        EXPECT_EQ(ink.right >= kWidth / 2, c.right) << static_cast<int>(c.alignment);
        EXPECT_EQ(ink.top >= kHeight / 2, c.lower) << static_cast<int>(c.alignment);
        EXPECT_EQ(ink.bottom >= kHeight / 2, c.lower) << static_cast<int>(c.alignment);
    }
}

TEST_F(UiRendererTest, WrappingKeepsLongTextInsideItsRectangle) {
    GameObject& box = element("Box", 50, 5, 60, 80, false);
    text(box, "The light of the lantern fades", TextAnchor::UpperLeft, 12);
    draw();
    const Region ink = region(bright);
    EXPECT_GE(ink.left, 50);
    // The last column of the box: 50 + 60 - 1.
    EXPECT_LE(ink.right, 109);
    EXPECT_GT(ink.bottom - ink.top, 3 * 12) << "on several lines";

    // Changed on the live component, so the next draw has to lay the text out anew.
    box.getComponent<Text>()->wrap = false;
    draw();
    EXPECT_GT(region(bright).right, 120) << "one line, past the rectangle";
}

TEST_F(UiRendererTest, RichLabelsDrawTheirColourTagsAndShowNoMarkup) {
    GameObject& box = element("Box", 10, 10, 140, 40, false);
    RichLabel* label = box.addComponent<RichLabel>();
    label->fontSize = 20;
    label->text = "<color=#ff0000>Red</color>";
    draw();
    // Low green and blue keep out white and grey, and the half limit on red leaves out the faint
    // edges of the letters.
    const Region red = region([](Rgb c) { return c[0] > 128 && c[1] < 60 && c[2] < 60; });
    EXPECT_GT(red.count, 30);
    EXPECT_EQ(region(bright).count, 0) << "no white letters: the tags are not shown";
    EXPECT_LT(red.right - red.left, 45) << "three letters wide";
}

TEST_F(UiRendererTest, TheOverlaysTextureAndLabelAppearWhereTheDrawListPutsThem) {
    // A single colour, so enlarging 4 x 4 texels to 16 x 12 pixels cannot change any value.
    addImage(AssetKind::Texture, "reticle",
             std::vector<std::vector<Rgb>>(4, std::vector<Rgb>(4, {255, 255, 0})));
    // Nothing is on the canvas in this test: both items come from the overlay's list, which is
    // filled before draw() and placed in pixels from the top left.
    ui.engine.overlay().drawTexture({10, 20, 16, 12}, ui.engine.assets().get<AssetKind::Texture>("reticle"));
    ui.engine.overlay().drawLabel({90, 40, 60, 30}, "Hi", {18, TextAnchor::UpperLeft, colors::white});
    draw();

    const Region yellow = region([](Rgb c) { return c[0] > 200 && c[1] > 200 && c[2] < 50; });
    // The exact count together with the left and top edges fixes the rectangle: a shift or a
    // blurred border would break one of them.
    EXPECT_EQ(yellow.count, 16 * 12);
    EXPECT_EQ(yellow.left, 10);
    EXPECT_EQ(yellow.top, 20);
    const Region label = region(bright); // yellow is not: its blue is 0
    EXPECT_GT(label.count, 20);
    EXPECT_GE(label.left, 90);
    // 90 + 60 - 1 across and, below, 40 + 30 - 1 down.
    EXPECT_LE(label.right, 149);
    EXPECT_GE(label.top, 40);
    EXPECT_LE(label.bottom, 69);
}

TEST_F(UiRendererTest, AFontAssetWithoutAFileIsReportedOnceAndDrawnInTheSystemFont) {
    // Registers the font by name alone, with no file behind it.
    ui.engine.assets().addSized(AssetKind::Font, "Title", 0, 0);
    GameObject& box = element("Box", 10, 10, 140, 40, false);
    text(box, "Title", TextAnchor::UpperLeft).font = ui.engine.assets().get<AssetKind::Font>("Title");
    // Drawn twice on purpose: a warning given on each frame would appear two times in the log. The
    // comparison takes the whole list of warnings, so any other one fails it too.
    draw();
    draw();
    EXPECT_GT(region(bright).count, 20);
    EXPECT_EQ(ui.log.texts(LogLevel::Warning),
              std::vector<std::string>{"Font 'Title' has no file; its texts are drawn in the system font."});
}

} // namespace
} // namespace lantern
