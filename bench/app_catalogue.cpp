// The developer's app catalogue box with 1,000 apps, against the real development server:
// opening it (request, reply, the box with its rows and the start of every icon download, and the
// first frame laid out), and filling an open box from a reply already received (the rows alone).
// The catalogue's limit on the number of apps is raised to 1,000 so that it does not hide the cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/scratch_folder.h"
#include "devserver/server.h"
#include "framework/hub/box.h"
#include "framework/hub/tolvek.h"
#include "framework/outreach/tolvek_list_app.h"
#include "game/art_paths.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/headless_platform.h"
#include "scene/colouring_scene.h"
#include "tests/support/devserver_apps.h"

namespace {

using namespace platform;

constexpr std::size_t kApps = 1000;

struct CatalogueBench {
  CatalogueBench() : driver(scene), platform(folder.path() / "app", scene.game_clock()) {
    platform.attach(scene, driver.loop());
    devserver::Options options;
    options.port = 0;
    options.db = (folder.path() / "devserver.sqlite").string();
    options.log_requests = false;
    server = std::make_unique<devserver::DevServer>(options);
    if (!server->start() || !testsupport::set_devserver_apps(options.db, testsupport::numbered_apps(kApps))) {
      server.reset();
      return;
    }
    scene::build_colouring_scene(scene, {colouring::assets_dir(), server->port(), 32});
    driver.step();
    hub = tolvek::find_hub(scene);
    catalogue = hub ? dynamic_cast<tolvek::Tolvek_list_app*>(hub->get_list_app()) : nullptr;
    if (catalogue) catalogue->max_apps = kApps;
  }
  bool ready() const { return server && catalogue; }
  template <class Pred>
  void step_until(Pred done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      platform.http.wait_for_activity(1);
      driver.step();
    }
  }
  // Closes the box and stops the icon downloads it started.
  void close_box() {
    if (tolvek::Tolvek_Box* box = catalogue->box_list_app.get()) box->close();
    hub->tasks().stop_all();
    driver.step();
  }
  std::size_t rows() const {
    const tolvek::Tolvek_Box* box = catalogue->box_list_app.get();
    return box && box->area_all_item ? box->area_all_item->children().size() : 0;
  }

  benchsupport::ScratchFolder folder;
  Scene scene{{1280, 720}};
  HeadlessDriver driver;
  HeadlessPlatform platform;
  std::unique_ptr<devserver::DevServer> server;
  tolvek::Tolvek* hub = nullptr;
  tolvek::Tolvek_list_app* catalogue = nullptr;
};

void BM_OpenCatalogueBox1000(benchmark::State& state) {
  CatalogueBench bench;
  if (!bench.ready()) return state.SkipWithError("the development server or the scene did not start");
  for (auto _ : state) {
    bench.hub->show_list_tolvek_app();
    bench.step_until([&] { return !bench.hub->get_loading_cur(); });
    bench.driver.step();
    state.PauseTiming();
    if (bench.rows() != kApps) return state.SkipWithError("the box did not show every app");
    bench.close_box();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(kApps) + " rows, goal under 50 ms");
}
BENCHMARK(BM_OpenCatalogueBox1000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FillCatalogueBox1000(benchmark::State& state) {
  CatalogueBench bench;
  if (!bench.ready()) return state.SkipWithError("the development server or the scene did not start");
  std::string reply;
  bench.hub->send_hide(bench.hub->frm_act("list_app_tolvek"), [&](const std::string& text) { reply = text; }, nullptr);
  bench.step_until([&] { return !reply.empty(); });
  bench.hub->show_list_tolvek_app();
  bench.step_until([&] { return !bench.hub->get_loading_cur(); });
  for (auto _ : state) {
    bench.catalogue->act_list_app_category_success(reply);
    bench.driver.step();
    state.PauseTiming();
    if (bench.rows() != kApps) return state.SkipWithError("the box did not show every app");
    bench.hub->tasks().stop_all();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(kApps) + " rows from a reply in hand");
}
BENCHMARK(BM_FillCatalogueBox1000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
