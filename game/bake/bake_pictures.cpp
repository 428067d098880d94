// Run by the build: draws every picture of the catalogue at the sizes the game shows and stores
// their entries in the folder the game reads first, so that no start draws a shipped picture.
//
//   tolvek-bake-pictures ASSETS_DIR OUT_DIR
//
// Fails when a picture of the catalogue cannot be drawn.
#include <cstdio>
#include <span>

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
  const std::span thumbnail_sizes = colouring::kBakedThumbnailPixels;
  const auto pictures = colouring::load_picture_catalogue(assets, {{}, out}, colouring::kPicturePixels,
                                                          thumbnail_sizes.front());
  std::size_t failed = entries.size() - pictures.size();
  for (const auto& entry : entries) {
    const auto svg = colouring::read_art_file(assets / "pictures" / entry.file);
    for (int size : thumbnail_sizes.subspan(1)) failed += !svg || !colouring::bake_thumbnail(out, *svg, size, entry.file);
  }
  if (entries.empty() || failed) {
    std::fprintf(stderr, "%s: the catalogue has no pictures, or %zu drawings of them failed\n", argv[0], failed);
    return 1;
  }
  return 0;
}
