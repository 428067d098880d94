/*
 * Encodes the image in memory first and touches the destination only if that worked, so a failed
 * encoding leaves an existing file as it was.
 */
#include "platform/sdl/screen_capture.h"

#include <fstream>

#include "platform/base/log.h"
#include "platform/image/png_codec.h"

namespace platform {

bool write_png_file(const Image& image, const std::filesystem::path& file) {
  const std::vector<std::uint8_t> png = encode_png(image);
  if (png.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // Closing flushes what is still buffered, so a full disk may show only now; the test below also
  // catches a failed open.
  out.close();
  if (!out) {
    log_line("capture: cannot write " + file.string());
    return false;
  }
  return true;
}

bool write_png_file(const Image& image, const DataFolder& folder, std::string_view name) {
  const std::vector<std::uint8_t> png = encode_png(image);
  return !png.empty() && folder.write(name, png);
}

}  // namespace platform
