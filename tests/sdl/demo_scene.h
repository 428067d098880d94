#pragma once
// A small scene of every widget kind for the backend's tests: under "Canvas" a title, a button
// that counts its taps (kept in the preference store under "demo_taps"), a slider with its value,
// a text field, a dropdown and a scrolling list of rows. The back key quits.
// Build it after the platform is attached: it reads the stored count.
namespace platform {
class Scene;
}

namespace testsupport {

inline constexpr const char* kDemoTapsKey = "demo_taps";

void build_demo_scene(platform::Scene& scene);

}  // namespace testsupport
