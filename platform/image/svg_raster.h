#pragma once
// SVG rasterising (librsvg + cairo) into RGBA8 images with straight alpha, bottom row first.
//
// A document is fitted into the requested width x height the way its own viewBox and
// preserveAspectRatio say. Rendering one element (by its id) keeps every transform the document
// applies to it, so the element lands where it sits in the whole drawing.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/image/image.h"

typedef struct _cairo cairo_t;

namespace platform {

// A parsed SVG document, for rendering it, or parts of it, many times without parsing again.
class SvgDocument {
 public:
  // Nothing, with a log line, when the bytes are not a well-formed SVG document.
  static std::optional<SvgDocument> parse(std::span<const std::uint8_t> svg);

  SvgDocument(SvgDocument&&) noexcept;
  SvgDocument& operator=(SvgDocument&&) noexcept;
  ~SvgDocument();

  bool has_element(std::string_view element_id) const;
  // The intrinsic size in pixels (width/height attributes), else the viewBox's size.
  std::optional<Vec2> size() const;

  // The whole document, or only the element with that id (empty id: the whole document), drawn
  // into a width x height image. Nothing, with a log line, for an unknown id or a bad size.
  std::shared_ptr<Image> render(int width, int height, std::string_view element_id = {}) const;

  // Only the block `area` (image pixels, bottom-left origin) of that same width x height
  // rendering: an image of area's size. Lets a small element be drawn without a full-size image.
  std::shared_ptr<Image> render_area(int width, int height, IntRect area,
                                     std::string_view element_id = {}) const;

  // A block of a width x height rendering (bottom-left origin) that holds every pixel the element
  // draws there; empty when it draws nothing. Found on a coarse rendering (librsvg's own geometry
  // ignores the viewport's scale for documents with a width and height), so it may be a few
  // pixels larger than the ink. Nothing for an unknown id.
  std::optional<IntRect> element_bounds(int width, int height, std::string_view element_id) const;

  // The document, or one element of it, drawn as it is (vectors on a vector surface) into the
  // width x height box at the context's origin. False, with a log line, when it cannot be drawn.
  bool draw_onto(cairo_t* context, double width, double height, std::string_view element_id = {}) const;

 private:
  struct Handle;
  std::shared_ptr<Image> draw(int image_width, int image_height, double left, double top,
                              double viewport_width, double viewport_height,
                              std::string_view element_id) const;
  explicit SvgDocument(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

// The smallest block of the image holding every pixel with some alpha; empty when there is none.
IntRect alpha_bounds(const Image& image);

// One-shot forms of the above, parsing the bytes each time.
std::shared_ptr<Image> render_svg(std::span<const std::uint8_t> svg, int width, int height,
                                  std::string_view element_id = {});
bool svg_has_element(std::span<const std::uint8_t> svg, std::string_view element_id);
std::optional<Vec2> svg_size(std::span<const std::uint8_t> svg);

}  // namespace platform
