// 2,000 preference writes, as a language pack writes them, in one batch and one by one. Both run on
// a real file, so each commit pays for its fsync. Goal: the batch under 20 ms.
#include "platform/store/pref_store.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kWrites = 2000;

// A fresh folder under the system temp dir, removed with its content at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvek-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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
