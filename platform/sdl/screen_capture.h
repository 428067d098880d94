#pragma once
// Screen captures as PNG files.
#include <filesystem>

#include "platform/store/data_folder.h"

namespace platform {

class Image;

// The image as a PNG file at `file`; false (logged) when it cannot be encoded or written.
bool write_png_file(const Image& image, const std::filesystem::path& file);
// The image as a PNG file of that name in the data folder.
bool write_png_file(const Image& image, const DataFolder& folder, std::string_view name);

}  // namespace platform
