// Any bytes as the body of a step log file of a 16 x 16 canvas in both its forms: framed as the
// whole log of earlier versions is (the magic before it and its checksum after it recomputed, so
// mutations reach the steps rather than stop at the checksum), and as appended records after the
// records' magic. A log that decodes encodes to a file that decodes to the same log; its cursor lies
// within its steps; every canvas block fits the canvas or is refused; undo and redo walk the whole
// log.
#include <cstring>
#include <optional>
#include <vector>
#include <zlib.h>

#include "fuzz/fuzz_support.h"
#include "game/step_log.h"

namespace {

constexpr int kCanvas = 16;
constexpr char kMagic[8] = {'T', 'V', 'K', 'S', 'T', 'E', 'P', '1'};

std::vector<std::uint8_t> framed(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(kMagic, kMagic + sizeof kMagic);
  file.insert(file.end(), data, data + size);
  const auto crc = std::uint32_t(crc32(0, file.data(), uInt(file.size())));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&crc);
  file.insert(file.end(), bytes, bytes + sizeof crc);
  return file;
}

void check(std::optional<colouring::Step_Log> log);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(colouring::Step_Log::decode(framed(data, size), kCanvas));
  std::vector<std::uint8_t> records = colouring::Step_Log::file_start();
  records.insert(records.end(), data, data + size);
  check(colouring::Step_Log::decode(records, kCanvas));
  return 0;
}

namespace {

void check(std::optional<colouring::Step_Log> log) {
  if (!log) return;
  fuzz::expect(log->cursor() <= log->steps().size(), "the cursor lies past the steps");
  fuzz::expect(log->steps().size() <= colouring::Step_Log::kMaxSteps, "more steps than the log keeps");

  const std::vector<std::uint8_t> file = log->encode();
  const auto again = colouring::Step_Log::decode(file, kCanvas);
  fuzz::expect(again && again->encode() == file, "an encoded log does not decode to itself");

  platform::Image canvas(kCanvas, kCanvas);
  for (const colouring::Step& step : log->steps())
    if (step.patch) colouring::put_patch(*step.patch, true, canvas);
  const std::size_t steps = log->steps().size();
  std::size_t undone = 0, redone = 0;
  while (log->undo()) ++undone;
  while (log->redo()) ++redone;
  fuzz::expect(log->cursor() == steps && redone == steps && undone <= steps, "undo and redo do not walk the log");
}

}  // namespace
