/*
 * Turns SVG bytes into a reusable librsvg handle and draws it either into pixel images or straight
 * onto a caller's cairo context. Image rendering funnels into draw(), which rasterises onto a
 * temporary cairo surface and then converts its pixels. render() is render_area() over the full
 * rectangle, while element_bounds() calls draw() at a reduced scale and scans the result with
 * alpha_bounds(). Cairo counts rows from the top and the images count from the bottom, so vertical
 * positions are flipped on the way.
 */
#include "platform/image/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/image/png_codec.h"

namespace platform {

// Owns one reference to the librsvg object and drops it on destruction, so the pointer must not be
// null or released elsewhere.
struct SvgDocument::Handle {
  RsvgHandle* rsvg;
  ~Handle() { g_object_unref(rsvg); }
};

namespace {

// Takes over the error and frees it, so callers must not touch it afterwards; a null error logs
// the text alone.
void log_error(std::string_view what, GError* error) {
  std::string line = "SVG: " + std::string(what);
  if (error) {
    line += ": ";
    line += error->message;
    g_error_free(error);
  }
  log_line(line);
}

// librsvg names an element by "#id"; empty means the whole document.
std::string layer_name(std::string_view element_id) {
  return element_id.empty() ? std::string() : "#" + std::string(element_id);
}

// The pointer borrows from the string, which must outlive the librsvg call; null selects the whole
// document.
const char* layer_or_null(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }

// Limits each side but not the pixel count, which make_decoded_image() checks for the image really
// allocated. A small area of a 16384 x 16384 rendering therefore passes. The sign tests come first
// because a negative int would turn into a huge unsigned value.
bool usable_size(int width, int height) {
  if (width > 0 && height > 0 && std::uint32_t(width) <= kMaxDecodedSide &&
      std::uint32_t(height) <= kMaxDecodedSide)
    return true;
  log_line("SVG: cannot render at " + std::to_string(width) + "x" + std::to_string(height));
  return false;
}

// Divides with rounding, so alpha must not be zero: channel 64 at alpha 128 gives (16320 + 64) /
// 128 = 128. The cap keeps a channel larger than its alpha from wrapping past 255.
std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
  return std::uint8_t(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Cairo's premultiplied native-endian ARGB32, top row first, into straight RGBA, bottom row first.
void copy_surface(cairo_surface_t* surface, Image& image) {
  // Cairo requires a flush before its pixel memory is read directly, so that pending drawing has
  // reached it.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = image.width(), height = image.height();
  Rgba32* out = image.mutable_pixels();
  for (int row = 0; row < height; ++row) {
    // The stride is in bytes and may include padding, so rows are stepped by it rather than by the
    // width.
    const auto* in = reinterpret_cast<const std::uint32_t*>(data + std::size_t(row) * stride);
    Rgba32* dest = out + std::size_t(height - 1 - row) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = in[x];
      const std::uint32_t a = argb >> 24;
      if (a == 0) {
        dest[x] = {0, 0, 0, 0};
        continue;
      }
      dest[x] = {unpremultiply((argb >> 16) & 0xff, a), unpremultiply((argb >> 8) & 0xff, a),
                 unpremultiply(argb & 0xff, a), std::uint8_t(a)};
    }
  }
}

// The longer side of the coarse rendering that finds an element's bounds.
constexpr int kProbeSide = 256;

}  // namespace

SvgDocument::SvgDocument(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// The move operations and destructor are defined here because destroying the unique_ptr needs the
// complete Handle type.
SvgDocument::SvgDocument(SvgDocument&&) noexcept = default;
SvgDocument& SvgDocument::operator=(SvgDocument&&) noexcept = default;
SvgDocument::~SvgDocument() = default;

std::optional<SvgDocument> SvgDocument::parse(std::span<const std::uint8_t> svg) {
  if (svg.empty()) {
    log_line("SVG: no data");
    return std::nullopt;
  }
  GError* error = nullptr;
  RsvgHandle* rsvg = rsvg_handle_new_from_data(svg.data(), svg.size(), &error);
  if (!rsvg) {
    log_error("cannot parse the document", error);
    return std::nullopt;
  }
  return SvgDocument(std::unique_ptr<Handle>(new Handle{rsvg}));
}

// An empty id is no element here, although the drawing methods take it to mean the whole document.
bool SvgDocument::has_element(std::string_view element_id) const {
  if (element_id.empty()) return false;
  return rsvg_handle_has_sub(handle_->rsvg, layer_name(element_id).c_str());
}

std::optional<Vec2> SvgDocument::size() const {
  double width = 0, height = 0;
  // This fails for sizes that have no fixed pixel value, such as percentages; a document with only
  // a 24 x 24 viewBox then reports 24 x 24.
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle_->rsvg, &width, &height) && width > 0 &&
      height > 0)
    return Vec2{float(width), float(height)};
  gboolean has_width = false, has_height = false, has_viewbox = false;
  RsvgLength length_w{}, length_h{};
  RsvgRectangle viewbox{};
  rsvg_handle_get_intrinsic_dimensions(handle_->rsvg, &has_width, &length_w, &has_height,
                                       &length_h, &has_viewbox, &viewbox);
  if (has_viewbox && viewbox.width > 0 && viewbox.height > 0)
    return Vec2{float(viewbox.width), float(viewbox.height)};
  return std::nullopt;
}

std::shared_ptr<Image> SvgDocument::render(int width, int height,
                                           std::string_view element_id) const {
  return render_area(width, height, IntRect{0, 0, width, height}, element_id);
}

// The width and height set the scale, and only the area is allocated. With height 100, an area at
// y 10 that is 20 high starts 100 - 10 - 20 = 70 rows below the top.
std::shared_ptr<Image> SvgDocument::render_area(int width, int height, IntRect area,
                                                std::string_view element_id) const {
  if (!usable_size(width, height)) return nullptr;
  if (area.empty() || area.x < 0 || area.y < 0 || area.x + area.w > width ||
      area.y + area.h > height) {
    log_line("SVG: the area to render lies outside the image");
    return nullptr;
  }
  // The area's top-left corner in the top-down coordinates of the whole rendering.
  return draw(area.w, area.h, area.x, height - area.y - area.h, width, height, element_id);
}

std::shared_ptr<Image> SvgDocument::draw(int image_width, int image_height, double left,
                                         double top, double viewport_width,
                                         double viewport_height,
                                         std::string_view element_id) const {
  if (!element_id.empty() && !has_element(element_id)) {
    log_line("SVG: no element with id \"" + std::string(element_id) + "\"");
    return nullptr;
  }
  auto image = make_decoded_image(std::uint64_t(image_width), std::uint64_t(image_height), "SVG");
  if (!image) return nullptr;

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image_width, image_height);
  cairo_t* cr = cairo_create(surface);
  // Shifts the drawing so that the point (left, top) of the viewport lands on the surface's first
  // pixel; the surface edges clip the rest.
  cairo_translate(cr, -left, -top);
  const RsvgRectangle viewport{0, 0, viewport_width, viewport_height};
  const std::string layer = layer_name(element_id);
  GError* error = nullptr;
  const bool drawn =
      rsvg_handle_render_layer(handle_->rsvg, cr, layer_or_null(layer), &viewport, &error);
  // Cairo objects remember their first error and creation never returns null, so one check after
  // drawing also covers a failed surface or context.
  const bool cairo_ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
                        cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  // The copy must come before the surface is destroyed, since the surface owns the pixels being
  // read.
  if (drawn && cairo_ok) copy_surface(surface, *image);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (!drawn) {
    log_error("cannot render the document", error);
    return nullptr;
  }
  if (!cairo_ok) {
    log_line("SVG: cairo failed to draw");
    return nullptr;
  }
  image->apply();
  return image;
}

// An empty id gives nothing here, unlike in render(), because has_element() rejects it.
std::optional<IntRect> SvgDocument::element_bounds(int width, int height,
                                                   std::string_view element_id) const {
  if (!usable_size(width, height)) return std::nullopt;
  if (!has_element(element_id)) {
    log_line("SVG: no element with id \"" + std::string(element_id) + "\"");
    return std::nullopt;
  }
  // Each probe pixel stands for a step x step block of the full rendering.
  const int step = std::max(1, (std::max(width, height) + kProbeSide - 1) / kProbeSide);
  // Rounding up keeps the partial blocks at the right and bottom edges. At 1000 x 501 the step is
  // 4 and the probe is 250 x 126.
  const int probe_w = (width + step - 1) / step, probe_h = (height + step - 1) / step;
  // The viewport keeps its fractional size, 250 x 125.25 in that example, so the scale stays
  // exactly one step per probe pixel.
  const auto probe =
      draw(probe_w, probe_h, 0, 0, double(width) / step, double(height) / step, element_id);
  if (!probe) return std::nullopt;
  const IntRect ink = alpha_bounds(*probe);
  if (ink.empty()) return IntRect{};
  // Rows of the probe count from its bottom, which lies (probe_h * step - height) below the image.
  const int lift = probe_h * step - height;
  const int pad = step + 1;  // what the coarse rendering may have rounded away
  const int left = std::max(0, ink.x * step - pad);
  const int right = std::min(width, (ink.x + ink.w) * step + pad);
  // The probe is aligned at the top, so its rows need the lift taken off, while columns need no
  // correction. At height 501 with step 4, lift is 3 and pad is 5: ink at row 10, 5 rows high,
  // gives 40 - 3 - 5 = 32 up to 60 - 3 + 5 = 62.
  const int bottom = std::max(0, ink.y * step - lift - pad);
  const int top = std::min(height, (ink.y + ink.h) * step - lift + pad);
  return IntRect{left, bottom, right - left, top - bottom};
}

// Allocates no pixels, so the raster size limits do not apply; the context stays the caller's, and
// its current transform places the box.
bool SvgDocument::draw_onto(cairo_t* context, double width, double height, std::string_view element_id) const {
  if (!element_id.empty() && !has_element(element_id)) {
    log_line("SVG: no element with id \"" + std::string(element_id) + "\"");
    return false;
  }
  const RsvgRectangle viewport{0, 0, width, height};
  const std::string layer = layer_name(element_id);
  GError* error = nullptr;
  if (!rsvg_handle_render_layer(handle_->rsvg, context, layer_or_null(layer), &viewport, &error)) {
    log_error("cannot render the document", error);
    return false;
  }
  return cairo_status(context) == CAIRO_STATUS_SUCCESS;
}

IntRect alpha_bounds(const Image& image) {
  // The bounds start inside out, so the first visible pixel sets all four; right stays -1 when
  // there is none.
  int left = image.width(), right = -1, bottom = image.height(), top = -1;
  for (int y = 0; y < image.height(); ++y) {
    const Rgba32* row = image.pixels() + std::size_t(y) * image.width();
    for (int x = 0; x < image.width(); ++x) {
      if (row[x].a == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    }
  }
  if (right < 0) return {};
  // Both edges are inclusive, hence the added one: columns 3 to 5 make a width of 3.
  return {left, bottom, right - left + 1, top - bottom + 1};
}

std::shared_ptr<Image> render_svg(std::span<const std::uint8_t> svg, int width, int height,
                                  std::string_view element_id) {
  auto document = SvgDocument::parse(svg);
  return document ? document->render(width, height, element_id) : nullptr;
}

bool svg_has_element(std::span<const std::uint8_t> svg, std::string_view element_id) {
  auto document = SvgDocument::parse(svg);
  return document && document->has_element(element_id);
}

std::optional<Vec2> svg_size(std::span<const std::uint8_t> svg) {
  auto document = SvgDocument::parse(svg);
  return document ? document->size() : std::nullopt;
}

}  // namespace platform
