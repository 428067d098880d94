#pragma once
// One page of a PDF document (cairo), holding a picture centred and as large as the page's
// printable area allows: an optional raster underneath, then its line drawing, as vectors from an
// SVG element where there is one, else as a raster.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/image/image.h"
#include "platform/image/svg_raster.h"

namespace platform {

// A sheet of paper, in millimetres.
struct PaperSize {
  double width_mm = 210, height_mm = 297;
  bool operator==(const PaperSize&) const = default;
};
inline constexpr PaperSize kPaperA4{210, 297};
inline constexpr PaperSize kPaperLetter{215.9, 279.4};

// The paper of a locale name as the environment gives it ("en_US.UTF-8", "de_DE@euro", "C"):
// what the C library's LC_PAPER says for it when that locale is installed, else US Letter for the
// territories that use it, else A4.
PaperSize paper_of_locale(std::string_view locale_name);
// Of this process's environment: LC_ALL, then LC_PAPER, then LANG.
PaperSize paper_of_environment();

struct PdfPicture {
  int width = 0, height = 0;              // the picture's own size, which fixes its shape
  const Image* under = nullptr;           // drawn first, stretched over the picture (may be none)
  const SvgDocument* lines_svg = nullptr;  // the line drawing as vectors ...
  std::string_view lines_element;          // ... this element of it (empty: the whole document)
  const Image* lines_raster = nullptr;     // ... or as a raster when there is no SVG
};

// The margin kept clear on every side, which every printer can print inside.
inline constexpr double kPrintMarginMm = 12.7;

// The PDF file's bytes; empty (logged) when the picture has no size or cairo fails.
std::vector<std::uint8_t> pdf_page(const PdfPicture& picture, PaperSize paper, std::string_view title);

}  // namespace platform
