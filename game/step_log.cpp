/*
 * Keeps a picture's undo history and turns it into file bytes and back. A change to the canvas
 * becomes a patch that starts as two raw block copies and is compressed by the first call to
 * packed(), under a mutex, because encoding may run on another thread than drawing. push(), undo()
 * and redo() move one cursor over the step list, while a running count of dropped steps gives each
 * step a position that stays the same when the front is trimmed. Encoding writes steps as
 * checksummed records at those positions, and decoding replays the records through push(), so a
 * file with appended tails ends in the same trimming rules as the live log.
 */
#include "game/step_log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "game/checksum.h"
#include "game/pixel_pack.h"

namespace colouring {

using platform::Image;
using platform::IntRect;
using platform::Rgba32;

namespace {

// The whole log as earlier versions wrote it, checksummed at its end.
constexpr char kWholeMagic[8] = {'T', 'V', 'K', 'S', 'T', 'E', 'P', '1'};
// A list of records, each `u32 length | u32 crc32 of the payload | payload`; a payload is
// `u8 kind | u64 position` and, for a step, the step.
constexpr char kRecordsMagic[8] = {'T', 'V', 'K', 'L', 'O', 'G', '2', 0};
// These values are stored in files, so existing numbers must keep their meaning.
enum class Record : std::uint8_t { step = 1, cursor = 2 };

// Starts at 1 because push() takes id 0 to mean that no id was given yet. Ids are not stored: a
// decoded step gets a fresh one.
std::atomic<std::uint64_t> next_step_id{1};

// Copies the pixels out, so the block stays as it was when the canvas is drawn on later.
std::shared_ptr<Image> block_of(const Image& image, IntRect rect) {
  auto block = std::make_shared<Image>(rect.w, rect.h);
  const auto pixels = image.get_pixels32(rect);
  block->set_pixels32({0, 0, rect.w, rect.h}, pixels);
  return block;
}

// Red goes in the lowest byte: r=0x11, g=0x22, b=0x33, a=0x44 gives 0x44332211, which put() stores
// as 11 22 33 44.
std::uint32_t packed_colour(Rgba32 c) {
  return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | std::uint32_t(c.a) << 24;
}
Rgba32 unpacked_colour(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

class Writer {
 public:
  // The width in the file is the width of T, so callers cast to a fixed-size type first; changing
  // a cast changes the file form.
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
    // at_ never passes the end, so this subtraction cannot wrap, whereas adding a length read from
    // a file to at_ could.
    if (in_.size() - at_ < sizeof(T)) return false;
    std::memcpy(&v, in_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  // Compares the full 64-bit length before narrowing it to size_t, so a huge length is refused and
  // not cut down to a small one.
  std::optional<std::span<const std::uint8_t>> take(std::uint64_t n) {
    if (in_.size() - at_ < n) return std::nullopt;
    const auto part = in_.subspan(at_, std::size_t(n));
    at_ += std::size_t(n);
    return part;
  }
  bool done() const { return at_ == in_.size(); }
  std::size_t at() const { return at_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};


// get_step() must read the fields in exactly this order. A fill of one region without a patch
// takes 1 + 4 + 12 + 1 = 18 bytes.
void put_step(Writer& w, const Step& s) {
  w.put(std::uint8_t(s.kind));
  w.put(std::uint32_t(s.tints.size()));
  for (const TintChange& t : s.tints) {
    w.put(std::int32_t(t.region));
    w.put(packed_colour(t.before));
    w.put(packed_colour(t.after));
  }
  w.put(std::uint8_t(s.patch ? 1 : 0));
  if (!s.patch) return;
  for (int v : {s.patch->rect.x, s.patch->rect.y, s.patch->rect.w, s.patch->rect.h}) w.put(std::int32_t(v));
  // A patch not compressed yet is compressed here, on the thread that encodes.
  const std::vector<std::uint8_t>& packed = s.patch->pixels->packed();
  w.put(std::uint64_t(packed.size()));
  w.out.insert(w.out.end(), packed.begin(), packed.end());
}

// Callers give most_tints as the bytes at hand divided by 12, the size of one stored tint, so a
// count that could not fit is refused before the loop: 27 bytes allow at most 2.
std::optional<Step> get_step(Reader& r, std::size_t most_tints, int canvas_size) {
  Step s;
  std::uint8_t kind = 0, has_patch = 0;
  std::uint32_t tints = 0;
  // The limit 2 is the highest Step::Kind; a new kind has to raise it or its steps will not read
  // back.
  if (!r.get(kind) || kind > 2 || !r.get(tints) || tints > most_tints) return std::nullopt;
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
    // With x and y known not to be negative, comparing w with canvas_size - x avoids the int
    // overflow that x + w could run into.
    if (rect.empty() || rect.x < 0 || rect.y < 0 || rect.w > canvas_size - rect.x || rect.h > canvas_size - rect.y)
      return std::nullopt;
    const auto packed = r.take(length);
    if (!packed) return std::nullopt;
    // The pixels stay packed here; put() unpacks them when the step is applied and reports whether
    // they match the rect.
    s.patch = CanvasPatch{rect, std::make_shared<const Patch_Pixels>(std::vector<std::uint8_t>(packed->begin(), packed->end()))};
  }
  s.id = next_step_id++;
  return s;
}

// Length and checksum cover the payload alone, so a reader can check a record before looking
// inside it.
void put_record(std::vector<std::uint8_t>& out, const Writer& payload) {
  Writer frame;
  frame.put(std::uint32_t(payload.out.size()));
  frame.put(crc_of(payload.out));
  out.insert(out.end(), frame.out.begin(), frame.out.end());
  out.insert(out.end(), payload.out.begin(), payload.out.end());
}

}  // namespace

Patch_Pixels::Patch_Pixels(IntRect rect, std::shared_ptr<const Image> before, std::shared_ptr<const Image> after)
    : rect_(rect), before_(std::move(before)), after_(std::move(after)) {}

// Ready from the start and without raw blocks, so put() takes its unpacking path.
Patch_Pixels::Patch_Pixels(std::vector<std::uint8_t> packed) : packed_(std::move(packed)), packed_ready_(true) {}

const std::vector<std::uint8_t>& Patch_Pixels::packed() const {
  // Pairs with the release store below. Once the flag is set packed_ no longer changes, which is
  // why a reference to it can be returned and read without the lock.
  if (packed_ready_.load(std::memory_order_acquire)) return packed_;
  std::lock_guard lock(mutex_);
  // Looks again under the lock, since another thread may have done the packing while this one
  // waited.
  if (!packed_ready_.load(std::memory_order_relaxed)) {
    // pack_images takes writable images; these two are only read.
    const std::vector<PlacedImage> blocks{{std::const_pointer_cast<Image>(before_), rect_},
                                          {std::const_pointer_cast<Image>(after_), rect_}};
    packed_ = pack_images(blocks);
    before_.reset();
    after_.reset();
    packed_ready_.store(true, std::memory_order_release);
  }
  return packed_;
}

bool Patch_Pixels::put(IntRect rect, bool after, Image& canvas) const {
  // The canvas must be square because unpack_images() is given a single size for it.
  if (canvas.width() != canvas.height() || rect.x < 0 || rect.y < 0 || rect.w > canvas.width() - rect.x ||
      rect.h > canvas.height() - rect.y) {
    return false;
  }
  std::shared_ptr<const Image> block;
  {
    // Copying the pointer under the lock keeps the block alive even if packed() lets go of its own
    // pointers while the pixels are being written.
    std::lock_guard lock(mutex_);
    block = after ? after_ : before_;
  }
  if (!block) {
    std::string why;
    const auto blocks = unpack_images(packed(), 2, canvas.width(), why);
    if (!blocks || (*blocks)[0].rect != rect) return false;
    // Index 0 is the before block and 1 the after block, the order in which packed() lists them.
    block = (*blocks)[after ? 1 : 0].image;
  }
  if (block->width() != rect.w || block->height() != rect.h) return false;
  canvas.set_pixels32(rect, std::span(block->pixels(), std::size_t(block->width()) * std::size_t(block->height())));
  return true;
}

std::optional<CanvasPatch> make_patch(const Image& before, const Image& after, IntRect rect) {
  if (rect.empty()) return std::nullopt;
  return CanvasPatch{rect, std::make_shared<const Patch_Pixels>(rect, block_of(before, rect), block_of(after, rect))};
}

// Grows inclusive bounds around the differing pixels, hence the + 1 at the end: differences at
// (3,5) and (7,6) give x 3, y 5, w 5, h 2. Equal images leave x1 at -1 and give an empty rect, for
// which make_patch() returns nothing.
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

bool put_patch(const CanvasPatch& patch, bool after, Image& canvas) { return patch.pixels->put(patch.rect, after, canvas); }

std::size_t Step_Log::bytes() const {
  std::size_t total = 0;
  for (const Step& s : steps_) total += s.patch ? s.patch->pixels->packed_size() : 0;
  return total;
}

void Step_Log::push(Step step) {
  // Cuts off the undone steps, so the new one lands right after the cursor.
  steps_.resize(cursor_);
  if (step.id == 0) step.id = next_step_id++;
  steps_.push_back(std::move(step));
  cursor_ = steps_.size();
  drop_oldest();
}

// Counts how many steps to drop and erases them in one go. The last step stays even if it alone
// exceeds kMaxBytes, and the list must not be empty, as size() - 1 would wrap. With 1001 steps one
// goes: the cursor falls from 1001 to 1000 and first_ rises by 1, so first_ + index still names
// the same step.
void Step_Log::drop_oldest() {
  std::size_t bytes_left = bytes(), drop = 0;
  while (drop < steps_.size() - 1 && (steps_.size() - drop > kMaxSteps || bytes_left > kMaxBytes)) {
    bytes_left -= steps_[drop].patch ? steps_[drop].patch->pixels->packed_size() : 0;
    ++drop;
  }
  steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(drop));
  cursor_ -= drop;
  first_ += drop;
}

// The result points into steps_, so it must not be kept across a push() or clear().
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
  first_ = 0;
}

// Walks back from the cursor to just after the nearest reset. For fill, reset, fill, stroke with
// the cursor at 4 it stops at 2 and gives the last two; a cursor right after a reset gives an
// empty span.
std::span<const Step> Step_Log::replay() const {
  std::size_t from = cursor_;
  while (from > 0 && steps_[from - 1].kind != Step::Kind::reset) --from;
  return std::span(steps_).subspan(from, cursor_ - from);
}

std::vector<std::uint8_t> Step_Log::file_start() { return {kRecordsMagic, kRecordsMagic + sizeof kRecordsMagic}; }

std::vector<std::uint8_t> Step_Log::encode() const {
  std::vector<std::uint8_t> out = file_start();
  encode_tail(0, out);
  return out;
}

// Positions count from the start of the history, not of steps_: with first_ 3, five steps and the
// cursor at 4, the steps are written at 3 to 7 and the cursor at 7.
void Step_Log::encode_tail(std::size_t from, std::vector<std::uint8_t>& out) const {
  for (std::size_t i = from; i < steps_.size(); ++i) {
    Writer w;
    w.put(Record::step);
    w.put(std::uint64_t(first_ + i));
    put_step(w, steps_[i]);
    put_record(out, w);
  }
  if (cursor_ == steps_.size()) return;  // where the last step leaves it
  Writer w;
  w.put(Record::cursor);
  w.put(std::uint64_t(first_ + cursor_));
  put_record(out, w);
}

std::optional<Step_Log> Step_Log::decode(std::span<const std::uint8_t> file, int canvas_size) {
  if (file.size() >= sizeof kRecordsMagic && std::memcmp(file.data(), kRecordsMagic, sizeof kRecordsMagic) == 0) {
    return decode_records(file.subspan(sizeof kRecordsMagic), canvas_size);
  }
  return decode_whole(file, canvas_size);
}

// One bad record refuses the whole file. No records at all gives an empty log.
std::optional<Step_Log> Step_Log::decode_records(std::span<const std::uint8_t> file, int canvas_size) {
  Step_Log log;
  Reader frames(file);
  while (!frames.done()) {
    std::uint32_t length = 0, crc = 0;
    if (!frames.get(length) || !frames.get(crc)) return std::nullopt;
    const auto payload = frames.take(length);
    if (!payload || crc_of(*payload) != crc) return std::nullopt;
    Reader r(*payload);
    Record kind{};
    std::uint64_t at = 0;
    if (!r.get(kind) || !r.get(at)) return std::nullopt;
    if (kind == Record::cursor) {
      // The first test keeps the subtraction from wrapping. A cursor equal to the step count is
      // valid and means nothing is undone.
      if (at < log.first_ || at - log.first_ > log.steps_.size() || !r.done()) return std::nullopt;
      log.cursor_ = std::size_t(at - log.first_);
      continue;
    }
    if (kind != Record::step) return std::nullopt;
    auto step = get_step(r, payload->size() / 12, canvas_size);
    if (!step || !r.done()) return std::nullopt;
    // With positions 0 to 4 held, a step at 3 replaces 3 and 4, one at 5 is appended, and one at 9
    // starts a new list whose first_ is 9.
    if (at < log.first_ || at > log.first_ + log.steps_.size()) {
      // Put before what the log keeps (the steps from there on went), or past steps that went
      // before any save held them: the log starts anew there.
      log.steps_.clear();
      log.first_ = at;
    }
    log.cursor_ = std::size_t(at - log.first_);
    // push() drops what lies after the cursor and applies the size limits, which may move first_
    // on for the records that follow.
    log.push(std::move(*step));
  }
  return log;
}

std::optional<Step_Log> Step_Log::decode_whole(std::span<const std::uint8_t> file, int canvas_size) {
  // The 12 bytes are the step count, the cursor and the closing checksum, 4 each, so an empty log
  // is 20 bytes long.
  if (file.size() < sizeof kWholeMagic + 12 || std::memcmp(file.data(), kWholeMagic, sizeof kWholeMagic) != 0) {
    return std::nullopt;
  }
  const auto body = file.first(file.size() - 4);
  std::uint32_t crc = 0;
  std::memcpy(&crc, file.data() + body.size(), 4);
  if (crc != crc_of(body)) return std::nullopt;
  Reader r(body.subspan(sizeof kWholeMagic));
  std::uint32_t count = 0, cursor = 0;
  if (!r.get(count) || !r.get(cursor) || count > kMaxSteps || cursor > count) return std::nullopt;
  Step_Log log;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto step = get_step(r, body.size() / 12, canvas_size);
    if (!step) return std::nullopt;
    // Added directly, not through push(), so kMaxBytes is first applied at the next push(); the
    // stored cursor is set once all steps are in.
    log.steps_.push_back(std::move(*step));
  }
  if (!r.done()) return std::nullopt;
  log.cursor_ = cursor;
  return log;
}

}  // namespace colouring
