// Run by the build: draws every picture of the catalogue at the sizes the game shows and stores
// their entries in the folder the game reads first, so that no start draws a shipped picture.
//
//   tolvek-bake-pictures ASSETS_DIR OUT_DIR
//
// Fails when a picture of the catalogue cannot be drawn.
#include <cstdio>

#include "game/art_paths.h"
#include "game/picture_cache.h"
#include "game/picture_catalogue.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path assets = argv[1], out = argv[2];
  // Drawn afresh every time: the entries are named by the art alone, and the drawing code may have
  // changed since they were stored.
  colouring::remove_other_entries(out, {});
  const auto entries = colouring::read_catalogue(assets / "pictures" / "catalogue.json");
  const auto pictures = colouring::load_picture_catalogue(assets, {{}, out}, colouring::kPicturePixels,
                                                          colouring::kThumbnailPixels);
  if (entries.empty() || pictures.size() != entries.size()) {
    std::fprintf(stderr, "%s: %zu of the %zu pictures of the catalogue cannot be drawn\n", argv[0],
                 entries.size() - pictures.size(), entries.size());
    return 1;
  }
  return 0;
}
