#pragma once
// The UI's fonts: DejaVu Sans, regular and bold, opened once per pixel size.
#include <filesystem>
#include <map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontLibrary {
 public:
  explicit FontLibrary(std::filesystem::path regular = kDejaVuSans,
                       std::filesystem::path bold = kDejaVuSansBold);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font at that size (clamped to 1..kMaxPixelSize); nullptr when its file cannot be opened
  // (logged once per file).
  TTF_Font* font(int pixel_size, bool bold);

  static constexpr int kMaxPixelSize = 512;

 private:
  bool ttf_started_;
  std::filesystem::path regular_, bold_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  bool regular_failed_ = false, bold_failed_ = false;
};

}  // namespace platform
