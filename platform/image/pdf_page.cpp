#include "platform/image/pdf_page.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// 72 dpi times this: the resolution of what an SVG's masks and filters leave as images.
constexpr double kVectorDetail = 300.0 / 72.0;

// Territories whose paper is US Letter (ISO 3166 codes).
constexpr std::array<std::string_view, 12> kLetterTerritories = {"US", "CA", "MX", "PH", "CL", "CO",
                                                                 "VE", "CR", "GT", "PR", "SV", "PA"};

std::string_view territory_of(std::string_view name) {
  const std::size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return {};
  name.remove_prefix(underscore + 1);
  return name.substr(0, std::min(name.find('.'), name.find('@')));
}

std::optional<PaperSize> paper_of_c_library(const std::string& name) {
  locale_t locale = newlocale(LC_PAPER_MASK, name.c_str(), locale_t(0));
  if (!locale) return std::nullopt;
  // glibc answers these two items with the number itself in place of a string.
  const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  freelocale(locale);
  if (width <= 0 || height <= 0 || width > 2000 || height > 2000) return std::nullopt;
  if (width == 216 && height == 279) return kPaperLetter;
  if (width == 210 && height == 297) return kPaperA4;
  return PaperSize{double(width), double(height)};
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// A cairo image of `image`, top row first and premultiplied as cairo wants it.
cairo_surface_t* cairo_image_of(const Image& image) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height(); ++y) {
    const Rgba32* row = image.pixels() + std::size_t(image.height() - 1 - y) * std::size_t(image.width());
    auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
    for (int x = 0; x < image.width(); ++x) {
      const Rgba32 c = row[x];
      auto pre = [&](std::uint8_t v) { return std::uint32_t((v * c.a + 127) / 255); };
      out[x] = std::uint32_t(c.a) << 24 | pre(c.r) << 16 | pre(c.g) << 8 | pre(c.b);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Draws the image stretched over the w x h box at the origin.
void paint_image(cairo_t* cr, const Image& image, double w, double h) {
  cairo_surface_t* surface = cairo_image_of(image);
  cairo_save(cr);
  cairo_scale(cr, w / image.width(), h / image.height());
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

PaperSize paper_of_locale(std::string_view locale_name) {
  const std::string name(locale_name);
  if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return kPaperA4;
  if (const auto paper = paper_of_c_library(name)) return *paper;
  const std::string_view territory = territory_of(locale_name);
  return std::find(kLetterTerritories.begin(), kLetterTerritories.end(), territory) != kLetterTerritories.end()
             ? kPaperLetter
             : kPaperA4;
}

PaperSize paper_of_environment() {
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return paper_of_locale(value);
  }
  return kPaperA4;
}

std::vector<std::uint8_t> pdf_page(const PdfPicture& picture, PaperSize paper, std::string_view title) {
  std::vector<std::uint8_t> out;
  if (picture.width <= 0 || picture.height <= 0) {
    log_line("PDF: the picture has no size");
    return out;
  }
  const double page_w = paper.width_mm * kPointsPerMm, page_h = paper.height_mm * kPointsPerMm;
  const double margin = kPrintMarginMm * kPointsPerMm;
  const double scale = std::min((page_w - 2 * margin) / picture.width, (page_h - 2 * margin) / picture.height);
  const double w = picture.width * scale, h = picture.height * scale;

  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &out, page_w, page_h);
  const std::string title_text(title);
  if (!title_text.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title_text.c_str());
  // The drawing's masks and filters become images of the surface's device units: kVectorDetail of
  // them to a point, and the page drawn in points scaled down by as much, they print sharp.
  cairo_surface_set_device_scale(surface, 1 / kVectorDetail, 1 / kVectorDetail);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kVectorDetail, kVectorDetail);
  cairo_translate(cr, (page_w - w) / 2, (page_h - h) / 2);
  if (picture.under) paint_image(cr, *picture.under, w, h);
  bool drawn = true;
  if (picture.lines_svg) {
    // The drawing's masks and filters become images as large as the box they are drawn in, in
    // its units: drawn at kVectorDetail times the size and scaled back, they print sharp.
    drawn = picture.lines_svg->draw_onto(cr, w, h, picture.lines_element);
  } else if (picture.lines_raster) {
    paint_image(cr, *picture.lines_raster, w, h);
  }
  cairo_show_page(cr);
  const bool ok = drawn && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok || !finished) {
    log_line("PDF: cairo could not draw the page");
    out.clear();
  }
  return out;
}

}  // namespace platform
