// Writes the demo's own assets into demo/assets/ (textures, HUD and menu pictures, models,
// sounds and the font), the same bytes on every run; with --check, compares the committed files
// with what it would write (see GeneratedFiles.h).
//
//   lantern_demo_assets OUT_FOLDER
//   lantern_demo_assets --check ASSET_FOLDER

#include "tools/assets/GeneratedFiles.h"
#include "tools/assets/demo/DemoAssets.h"

int main(int argc, char** argv) {
    lantern::tools::Files files;
    lantern::tools::addTextures(files);
    lantern::tools::addSprites(files);
    lantern::tools::addModels(files);
    lantern::tools::addSounds(files);
    lantern::tools::addFont(files);
    return lantern::tools::writeOrCheck(argc, argv, files, "tools/assets/demo");
}
