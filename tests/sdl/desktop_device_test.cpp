/*
 * Tests the desktop device and the functions under it: the app's device id, network reachability,
 * language, orientation, starting other programs, and random numbers. What would come from the
 * machine is supplied by the test, through the options (id file, environment lookup, URL opener,
 * seed) or through the hooks given as second constructor argument. The opener tests run a real
 * child process, a small script that records what it was given, and must wait for it before
 * reading the record.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/device/desktop_device.h"
#include "platform/device/device_id.h"
#include "platform/device/network_routes.h"
#include "platform/device/spawn_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

constexpr const char* kMachineId = "4c4c4544004d3510804bc2c04f4e3032";

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read or run straight after.
void write_file(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// A file that cannot be opened reads as "", so a missing record shows up as a failed comparison.
std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DeviceId, IsStablePerAppAndMachineAndHidesTheMachineId) {
  const std::string id = app_device_id(kMachineId, "tolvek-colouring");
  EXPECT_EQ(id, app_device_id(kMachineId, "tolvek-colouring"));
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(id, app_device_id(kMachineId, "another-app"));
  // This machine id differs from kMachineId in its last digit only, and that must be enough to
  // change the result.
  EXPECT_NE(id, app_device_id("4c4c4544004d3510804bc2c04f4e3033", "tolvek-colouring"));
  const std::string raw(kMachineId);
  // Slides a window of 8 characters over the 32 of the machine id, 25 positions in all. Writing
  // the bound as i + 8 <= size keeps the unsigned arithmetic from wrapping.
  for (std::size_t i = 0; i + 8 <= raw.size(); ++i) {
    EXPECT_EQ(id.find(raw.substr(i, 8)), std::string::npos) << "a piece of the machine id shows";
  }
}

TEST(DeviceId, DesktopDeviceReadsTheMachineIdFile) {
  testsupport::TempDir dir;
  // The spaces before the id and the newline after it must be trimmed, since the result is
  // compared with that of the bare id.
  write_file(dir / "machine-id", std::string("  ") + kMachineId + "\n");
  DesktopDeviceOptions options;
  options.app_name = "tolvek-colouring";
  options.machine_id_file = dir / "machine-id";
  EXPECT_EQ(DesktopDevice(options, {}).device_id(), app_device_id(kMachineId, "tolvek-colouring"));
  EXPECT_EQ(read_machine_id(dir / "missing"), "");
}

TEST(Reachability, ADefaultRouteOffLoopbackIsTheNetwork) {
  // The columns that matter in the rows below are the interface, the destination (all zeros for a
  // default route) and the flags in hex, where 1 is "up" and 2 is "through a gateway". So 0003 is
  // a usable gateway route, while 0002 has a gateway but is down.
  const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  struct Case {
    const char* what;
    std::string rows;
    NetworkReachability expected;
  } cases[] = {
      {"wired default route", "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                              "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
       NetworkReachability::ViaLocalAreaNetwork},
      {"only a local subnet", "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
       NetworkReachability::NotReachable},
      {"default route that is down", "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
       NetworkReachability::NotReachable},
      {"default route over loopback", "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
       NetworkReachability::NotReachable},
      {"mobile broadband", "wwan0\t00000000\t0100000A\t0003\t0\t0\t700\t00000000\t0\t0\t0\n",
       NetworkReachability::ViaCarrierDataNetwork},
      {"wifi beside mobile broadband", "wwan0\t00000000\t0100000A\t0003\t0\t0\t700\t00000000\t0\t0\t0\n"
                                       "wlp2s0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
       NetworkReachability::ViaLocalAreaNetwork},
      {"empty table", "", NetworkReachability::NotReachable},
  };
  // The header goes before every case, so the "empty table" is a header without rows. In the case
  // with two default routes the local network wins although it is listed second; it also has the
  // lower metric, 600 against 700.
  for (const Case& c : cases) EXPECT_EQ(reachability_from_routes(header + c.rows), c.expected) << c.what;
  EXPECT_EQ(read_reachability("/nonexistent/route"), NetworkReachability::NotReachable);
}

TEST(SystemLanguage, ComesFromTheFirstLocaleVariableSet) {
  // The variables count in the order LC_ALL, LC_MESSAGES, LANG, and one set to "" is passed over:
  // in the third case the answer comes from LC_MESSAGES, not LANG. The "C" locale names no
  // language.
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  } cases[] = {
      {{{"LANG", "vi_VN.UTF-8"}}, "Vietnamese"},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "German"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_TW.UTF-8"}, {"LANG", "en_US"}}, "ChineseTraditional"},
      {{{"LANG", "C.UTF-8"}}, "Unknown"},
      {{}, "Unknown"},
  };
  for (const Case& c : cases) {
    DesktopDeviceOptions options;
    // Returns null for an absent variable, as getenv does. The pointer for a present one points
    // into c.env, which outlives the device made in this iteration.
    options.getenv_fn = [&](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(DesktopDevice(options, {}).system_language(), c.expected);
  }
}

TEST(ScreenFacts, OrientationFollowsTheAspect) {
  // The square case fixes the boundary: landscape needs a width greater than the height.
  struct Case {
    ScreenSize size;
    DeviceOrientation expected;
  } cases[] = {
      {{1280, 720}, DeviceOrientation::LandscapeLeft},
      {{720, 1280}, DeviceOrientation::Portrait},
      {{800, 800}, DeviceOrientation::Portrait},
  };
  for (const Case& c : cases) {
    DesktopDevice device({}, {[&] { return c.size; }, nullptr, nullptr});
    EXPECT_EQ(device.screen_size(), c.size);
    EXPECT_EQ(device.orientation(), c.expected);
  }
}

// A URL with everything a shell would act on.
constexpr const char* kNastyUrl = "https://example.org/a b?q='x\"y';touch /tmp/owned&z=$(id)`id`|cat>";

// The script writes its argument count, then each argument on a line of its own, to "argv", and
// appends whatever arrives on stdin. The chmod is needed because a newly written file has no
// execute permission. dir is declared below the constructor but is still initialised before its
// body runs.
struct OpenerFixture : ::testing::Test {
  OpenerFixture() {
    write_file(dir / "opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (dir / "argv").string() +
                                      "\"\ncat >> \"" + (dir / "argv").string() + "\"\n");
    chmod((dir / "opener.sh").c_str(), 0700);
  }
  testsupport::TempDir dir;
};

TEST_F(OpenerFixture, SpawnedProgramsGetEachArgumentAsItIs) {
  const auto pid = spawn_process({(dir / "opener.sh").string(), kNastyUrl, "second"});
  ASSERT_TRUE(pid);
  // Waits for the child to end, so the record is complete when it is read below.
  const auto status = wait_for_process(*pid, true);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  // Two arguments, unchanged; stdin is empty (the child cannot read ours).
  EXPECT_EQ(read_file(dir / "argv"), std::string("2\n") + kNastyUrl + "\nsecond\n");
  EXPECT_EQ(wait_for_process(*pid, false), -1) << "reaped already";

  // Capturing starts after the successful run, so the two lines counted are one for each failed
  // start: a program that does not exist and an empty command.
  testsupport::LogCapture log;
  EXPECT_FALSE(spawn_process({(dir / "missing-program").string()}));
  EXPECT_FALSE(spawn_process({}));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(OpenerFixture, OpenUrlRunsTheOpenerWithTheUrlAsOneArgument) {
  DesktopDeviceOptions options;
  options.url_opener = {(dir / "opener.sh").string()};
  DesktopDevice device(options, {});
  testsupport::LogCapture log;
  device.open_url("-e rm");  // would be an option to the opener
  device.open_url("");
  // Nothing is left to wait for, as neither call may start the opener. That no "argv" exists
  // proves it, and this has to be checked before the valid URL below creates the file.
  EXPECT_EQ(device.reap_openers(true), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "argv"));
  EXPECT_EQ(log.lines().size(), 2u);

  device.open_url(kNastyUrl);
  EXPECT_EQ(device.reap_openers(true), 0u);
  EXPECT_EQ(read_file(dir / "argv"), std::string("1\n") + kNastyUrl + "\n");
}

TEST(DeviceRequests, ReachTheBackendHooks) {
  int rumbles = 0, quits = 0;
  // The hooks are the screen size, the rumble and the quit, in that order. Separate counters show
  // that each request reaches its own hook, once.
  DesktopDevice device({}, {nullptr, [&] { ++rumbles; }, [&] { ++quits; }});
  device.vibrate();
  device.quit();
  EXPECT_EQ(rumbles, 1);
  EXPECT_EQ(quits, 1);
  DesktopDevice bare({}, {});
  bare.vibrate();  // no gamepad, no hook: nothing happens
  bare.quit();
}

TEST(DeviceRequests, RandomIntegersStayInRangeAndFollowTheSeed) {
  DesktopDeviceOptions options;
  options.random_seed = 7;
  // Both devices have the same seed and are asked once per round with the same range, which keeps
  // their sequences in step. An extra draw from one would break the comparison.
  DesktopDevice a(options, {}), b(options, {});
  for (int i = 0; i < 200; ++i) {
    const int v = a.random_int(0, 100);
    EXPECT_EQ(v, b.random_int(0, 100));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 100);
  }
  // The upper bound is exclusive, so 5 to 5 holds no number and 5 to 2 is reversed; both give the
  // lower bound argument, 5.
  EXPECT_EQ(a.random_int(5, 5), 5);
  EXPECT_EQ(a.random_int(5, 2), 5);
}

}  // namespace
}  // namespace platform
