// Applying a language pack of 2,000 keys (1,500 framework texts and 500 of the app's) through the
// language service, beside the floor it stands on: a raw loop of prepared INSERTs in one
// transaction on the same SQLite file, with the store's own settings (WAL, synchronous=FULL).
// The pack side also parses the pack, checks every key and refreshes the screen's labels.
// Goal: the pack at most 1.1x the raw loop, medians over rounds in which the two sides take turns. The pack side alternates between two packs and the
// raw side between two more sets of texts, so every write of either side changes the text under
// its key.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <string>

#include "bench/scratch_folder.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/tolvek_lang.h"
#include "platform/base/json.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/headless_platform.h"
#include "platform/ui/scene.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::Json;

constexpr int kFrameworkKeys = 1500, kAppKeys = 500;

std::string text_for(int i, int variant) {
  static const char* const kSuffix[] = {" (a)", " (b)", " (c)", " (d)"};
  return "Texte traduit numéro " + std::to_string(i) + kSuffix[variant];
}

std::string pack_text(int variant) {
  Json framework = Json::object(), app = Json::object();
  for (int i = 0; i < kFrameworkKeys; ++i) framework["framework_text_" + std::to_string(i)] = text_for(i, variant);
  for (int i = 0; i < kAppKeys; ++i) app["app_text_" + std::to_string(i)] = text_for(kFrameworkKeys + i, variant);
  return platform::to_json_text(Json{{"key", "fr"},
                                     {"lang_framework", platform::to_json_text(framework)},
                                     {"lang_app", platform::to_json_text(app)}});
}

std::string key_for(int i) {
  return i < kFrameworkKeys ? "framework_text_" + std::to_string(i) : "app_text_" + std::to_string(i - kFrameworkKeys);
}

// The same rows the store writes (kind 2: text), straight through SQLite.
class RawInserts {
 public:
  explicit RawInserts(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) VALUES(?1, 2, NULL, ?2)",
                       -1, &insert_, nullptr);
  }
  ~RawInserts() {
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
  }
  bool ok() const { return insert_ != nullptr; }
  void write(const std::vector<std::string>& keys, const std::vector<std::string>& texts) {
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      sqlite3_bind_text(insert_, 1, keys[i].data(), int(keys[i].size()), SQLITE_STATIC);
      sqlite3_bind_text(insert_, 2, texts[i].data(), int(texts[i].size()), SQLITE_STATIC);
      sqlite3_step(insert_);
      sqlite3_reset(insert_);
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

void BM_LangPack_2000KeysBesideRawInserts(benchmark::State& state) {
  benchsupport::ScratchFolder folder;
  platform::Scene scene({1280, 720});
  platform::HeadlessDriver driver(scene, 1.0 / 60.0);
  platform::HeadlessPlatform services(folder.path(), scene.game_clock());
  services.attach(scene, driver.loop());
  platform::UiObject& hub_obj = scene.create("Tolvek");
  auto& hub = hub_obj.add_component<tolvek::Tolvek>();
  auto& lang = hub_obj.add_component<tolvek::Tolvek_lang>();
  hub.lang = &lang;
  hub.Load_Tolvek();
  const std::string packs[2] = {pack_text(0), pack_text(1)};
  services.prefs.set_string("lang_data_fr", packs[0]);
  services.prefs.set_string("lang_data_de", packs[1]);

  std::vector<std::string> keys;
  std::vector<std::string> raw_texts[2];
  for (int i = 0; i < kFrameworkKeys + kAppKeys; ++i) {
    keys.push_back(key_for(i));
    for (int v = 0; v < 2; ++v) raw_texts[v].push_back(text_for(i, 2 + v));
  }
  RawInserts raw(folder.path() / "prefs.sqlite");
  if (!raw.ok()) {
    state.SkipWithError("the raw connection did not open");
    return;
  }

  std::vector<double> pack_ms, raw_ms;
  int round = 0;
  for (auto _ : state) {
    const int variant = round++ % 2;
    const auto t0 = Clock::now();
    lang.act_load_data_lang_cache(variant ? "de" : "fr");
    const auto t1 = Clock::now();
    raw.write(keys, raw_texts[variant]);
    const auto t2 = Clock::now();
    const double pack = std::chrono::duration<double>(t1 - t0).count();
    pack_ms.push_back(pack * 1e3);
    raw_ms.push_back(std::chrono::duration<double>(t2 - t1).count() * 1e3);
    state.SetIterationTime(pack);
  }
  if (services.prefs.get_string("app_text_499").empty()) state.SkipWithError("the pack was not applied");
  // Medians over the rounds, the two sides taking turns in each.
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double pack = median(pack_ms), raw_median = median(raw_ms);
  state.counters["pack_ms"] = pack;
  state.counters["raw_inserts_ms"] = raw_median;
  state.counters["pack_over_raw"] = raw_median > 0 ? pack / raw_median : 0;
}

}  // namespace

BENCHMARK(BM_LangPack_2000KeysBesideRawInserts)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
