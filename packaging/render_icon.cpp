// Run by the build: draws the app icon at one square size into a PNG, with the rasteriser the game
// draws its own art with.
//
//   tolvek-render-icon SVG SIZE OUT.png
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "game/art_paths.h"
#include "platform/image/png_codec.h"
#include "platform/image/svg_raster.h"

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 4 || std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), size).ec != std::errc() ||
      size < 1 || size > 4096) {
    std::fprintf(stderr, "usage: %s SVG SIZE OUT.png\n", argv[0]);
    return 2;
  }
  const auto svg = colouring::read_art_file(argv[1]);
  const auto image = svg ? platform::render_svg(*svg, size, size) : nullptr;
  const auto png = image ? platform::encode_png(*image) : std::vector<std::uint8_t>();
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  if (png.empty() || !out.flush()) {
    std::fprintf(stderr, "%s: cannot draw %s into %s\n", argv[0], argv[1], argv[3]);
    return 1;
  }
  return 0;
}
