// 2,000 preference writes, as a language pack writes them, in one batch and one by one. Both run on
// a real file, so each commit pays for its fsync. Goal: the batch under 20 ms.
#include "platform/store/pref_store.h"

#include <benchmark/benchmark.h>

#include <string>

#include "bench/scratch_folder.h"

namespace {

using benchsupport::ScratchFolder;

constexpr int kWrites = 2000;

void write_pack(platform::PrefStore& store, std::int64_t round) {
  for (int i = 0; i < kWrites; ++i) {
    store.set_string("lang_text_" + std::to_string(i),
                     "translated text " + std::to_string(round) + "/" + std::to_string(i));
  }
}

void run(benchmark::State& state, bool batched) {
  ScratchFolder folder;
  platform::PrefStore store(folder.path() / "prefs.sqlite");
  if (!store.is_open()) {
    state.SkipWithError("the store did not open");
    return;
  }
  std::int64_t round = 0;
  for (auto _ : state) {
    if (batched) {
      platform::PrefStore::Batch batch(store);
      write_pack(store, ++round);
    } else {
      write_pack(store, ++round);
    }
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}

void BM_PrefStore_2000WritesInOneBatch(benchmark::State& state) { run(state, true); }
void BM_PrefStore_2000AutocommitWrites(benchmark::State& state) { run(state, false); }

}  // namespace

BENCHMARK(BM_PrefStore_2000WritesInOneBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefStore_2000AutocommitWrites)->Unit(benchmark::kMillisecond);
