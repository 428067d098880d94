#include "game/step_log.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/checksum.h"
#include "game/pixel_pack.h"

namespace colouring {

using platform::Image;
using platform::IntRect;
using platform::Rgba32;

namespace {

constexpr char kMagic[8] = {'T', 'V', 'K', 'S', 'T', 'E', 'P', '1'};

std::shared_ptr<Image> block_of(const Image& image, IntRect rect) {
  auto block = std::make_shared<Image>(rect.w, rect.h);
  const auto pixels = image.get_pixels32(rect);
  block->set_pixels32({0, 0, rect.w, rect.h}, pixels);
  return block;
}

std::uint32_t packed_colour(Rgba32 c) {
  return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | std::uint32_t(c.a) << 24;
}
Rgba32 unpacked_colour(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

class Writer {
 public:
  template <typename T>
  void put(T v) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));  // little-endian hosts only, as the picture cache
    out.insert(out.end(), bytes, bytes + sizeof(T));
  }
  std::vector<std::uint8_t> out;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  template <typename T>
  bool get(T& v) {
    if (in_.size() - at_ < sizeof(T)) return false;
    std::memcpy(&v, in_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  std::optional<std::span<const std::uint8_t>> take(std::uint64_t n) {
    if (in_.size() - at_ < n) return std::nullopt;
    const auto part = in_.subspan(at_, std::size_t(n));
    at_ += std::size_t(n);
    return part;
  }
  bool done() const { return at_ == in_.size(); }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<CanvasPatch> make_patch(const Image& before, const Image& after, IntRect rect) {
  if (rect.empty()) return std::nullopt;
  const std::vector<PlacedImage> blocks{{block_of(before, rect), rect}, {block_of(after, rect), rect}};
  return CanvasPatch{rect, std::make_shared<const std::vector<std::uint8_t>>(pack_images(blocks))};
}

IntRect changed_block(const Image& a, const Image& b) {
  const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const Rgba32* ra = a.pixels() + std::size_t(y) * std::size_t(a.width());
    const Rgba32* rb = b.pixels() + std::size_t(y) * std::size_t(b.width());
    for (int x = 0; x < w; ++x) {
      if (ra[x] == rb[x]) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = y;
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool put_patch(const CanvasPatch& patch, bool after, Image& canvas) {
  if (canvas.width() != canvas.height()) return false;
  std::string why;
  const auto blocks = unpack_images(*patch.packed, 2, canvas.width(), why);
  if (!blocks || (*blocks)[0].rect != patch.rect) return false;
  const Image& block = *(*blocks)[after ? 1 : 0].image;
  canvas.set_pixels32(patch.rect, std::span(block.pixels(), std::size_t(block.width()) * std::size_t(block.height())));
  return true;
}

void Step_Log::push(Step step) {
  while (steps_.size() > cursor_) {
    bytes_ -= size_of(steps_.back());
    steps_.pop_back();
  }
  bytes_ += size_of(step);
  steps_.push_back(std::move(step));
  cursor_ = steps_.size();
  std::size_t drop = 0;
  while (drop < steps_.size() - 1 && (steps_.size() - drop > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= size_of(steps_[drop]);
    ++drop;
  }
  steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(drop));
  cursor_ -= drop;
}

const Step* Step_Log::undo() {
  if (!can_undo()) return nullptr;
  return &steps_[--cursor_];
}

const Step* Step_Log::redo() {
  if (!can_redo()) return nullptr;
  return &steps_[cursor_++];
}

void Step_Log::clear() {
  steps_.clear();
  cursor_ = 0;
  bytes_ = 0;
}

std::span<const Step> Step_Log::replay() const {
  std::size_t from = cursor_;
  while (from > 0 && steps_[from - 1].kind != Step::Kind::reset) --from;
  return std::span(steps_).subspan(from, cursor_ - from);
}

std::vector<std::uint8_t> Step_Log::encode() const {
  Writer w;
  w.out.assign(kMagic, kMagic + sizeof kMagic);
  w.put(std::uint32_t(steps_.size()));
  w.put(std::uint32_t(cursor_));
  for (const Step& s : steps_) {
    w.put(std::uint8_t(s.kind));
    w.put(std::uint32_t(s.tints.size()));
    for (const TintChange& t : s.tints) {
      w.put(std::int32_t(t.region));
      w.put(packed_colour(t.before));
      w.put(packed_colour(t.after));
    }
    w.put(std::uint8_t(s.patch ? 1 : 0));
    if (!s.patch) continue;
    for (int v : {s.patch->rect.x, s.patch->rect.y, s.patch->rect.w, s.patch->rect.h}) w.put(std::int32_t(v));
    w.put(std::uint64_t(s.patch->packed->size()));
    w.out.insert(w.out.end(), s.patch->packed->begin(), s.patch->packed->end());
  }
  w.put(crc_of(w.out));
  return std::move(w.out);
}

std::optional<Step_Log> Step_Log::decode(std::span<const std::uint8_t> file, int canvas_size) {
  if (file.size() < sizeof kMagic + 12 || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  const auto body = file.first(file.size() - 4);
  std::uint32_t crc = 0;
  std::memcpy(&crc, file.data() + body.size(), 4);
  if (crc != crc_of(body)) return std::nullopt;
  Reader r(body.subspan(sizeof kMagic));
  std::uint32_t count = 0, cursor = 0;
  if (!r.get(count) || !r.get(cursor) || count > kMaxSteps || cursor > count) return std::nullopt;
  Step_Log log;
  for (std::uint32_t i = 0; i < count; ++i) {
    Step s;
    std::uint8_t kind = 0, has_patch = 0;
    std::uint32_t tints = 0;
    if (!r.get(kind) || kind > 2 || !r.get(tints) || tints > body.size() / 12) return std::nullopt;
    s.kind = Step::Kind(kind);
    for (std::uint32_t t = 0; t < tints; ++t) {
      std::int32_t region = 0;
      std::uint32_t before = 0, after = 0;
      if (!r.get(region) || !r.get(before) || !r.get(after) || region < 0) return std::nullopt;
      s.tints.push_back({region, unpacked_colour(before), unpacked_colour(after)});
    }
    if (!r.get(has_patch) || has_patch > 1) return std::nullopt;
    if (has_patch) {
      IntRect rect;
      std::uint64_t length = 0;
      if (!r.get(rect.x) || !r.get(rect.y) || !r.get(rect.w) || !r.get(rect.h) || !r.get(length)) return std::nullopt;
      if (rect.empty() || rect.x < 0 || rect.y < 0 || rect.w > canvas_size - rect.x || rect.h > canvas_size - rect.y)
        return std::nullopt;
      const auto packed = r.take(length);
      if (!packed) return std::nullopt;
      s.patch = CanvasPatch{rect, std::make_shared<const std::vector<std::uint8_t>>(packed->begin(), packed->end())};
    }
    log.bytes_ += size_of(s);
    log.steps_.push_back(std::move(s));
  }
  if (!r.done()) return std::nullopt;
  log.cursor_ = cursor;
  return log;
}

}  // namespace colouring
