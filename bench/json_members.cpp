// Reading a language pack's table of 2,000 texts member by member (for_each_member), the pass a
// pack takes before its texts are written; the bytes read per second are the figure.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/json.h"

namespace {

using platform::Json;

std::string table_text() {
  Json table = Json::object();
  for (int i = 0; i < 2000; ++i) {
    table["framework_text_" + std::to_string(i)] =
        "Texte traduit numéro " + std::to_string(i) + " avec « guillemets », un \"mot\" cité\net une ligne";
  }
  return platform::to_json_text(table);
}

void BM_ForEachMember_2000Texts(benchmark::State& state) {
  const std::string text = table_text();
  std::size_t seen = 0;
  for (auto _ : state) {
    const bool read = platform::for_each_member(text, [&seen](const std::string&, const Json* value) {
      if (value) seen += value->get_ref<const std::string&>().size();
    });
    if (!read) state.SkipWithError("the table was not read");
  }
  benchmark::DoNotOptimize(seen);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

}  // namespace

BENCHMARK(BM_ForEachMember_2000Texts)->Unit(benchmark::kMicrosecond);
