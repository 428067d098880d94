/*
 * Turns a line of JSON into an action on a running app and returns the outcome as a line of JSON.
 * handle parses the line, looks the command up in a table of member functions and copies the
 * request's id into the answer. Commands that send input check their arguments first, then queue
 * the input on the target, run frames so that the app consumes it, and report the scene's time and
 * frame. A refused command therefore queues nothing. press, release, tap and drag share pointer_
 * and pointer_down_, which keep a held pointer from being pressed twice.
 */
#include "platform/automation/automation_channel.h"

#include <cmath>
#include <optional>

#include "platform/automation/line_reader.h"
#include "platform/automation/node_path.h"
#include "platform/automation/tree_json.h"
#include "platform/ui/pointer.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"
#include "platform/widgets/text_entry.h"
#include "platform/widgets/input_field.h"

namespace platform {

namespace {

// Upper bounds for a single request, so that a mistyped number cannot keep the channel stepping
// without end. kMaxFrames also limits the steps of a drag.
constexpr int kMaxFrames = 1'000'000;
constexpr double kMaxSeconds = 24 * 3600;
constexpr int kDefaultDragSteps = 8;
constexpr int kMaxSide = 8192;  // pixels, as the command line allows
constexpr double kMinScale = 1, kMaxScale = 4;
constexpr int kMaxOffset = 1 << 20;

// Refusals share this shape: ok is false and error holds text for the person or script that sent
// the request.
Json failure(std::string error) { return Json{{"ok", false}, {"error", std::move(error)}}; }

// "\"at\" is missing" and the like.
std::string field_error(std::string_view field, std::string_view problem) {
  std::string text = "\"";
  text.append(field).append("\" ").append(problem);
  return text;
}

// The pointer, like a real mouse or finger, stays on the screen.
bool on_screen(const Scene& scene, double x, double y) {
  // The far edges are excluded: on a screen 1280 wide, x = 1279.5 is on it and x = 1280 is not.
  const Vec2 size = scene.screen_size();
  return x >= 0 && x < size.x && y >= 0 && y < size.y;
}

std::string screen_size_text(const Scene& scene) {
  const Vec2 size = scene.screen_size();
  return std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
}

// A point given as [x, y] on the screen or as the path of a shown object: its rect's centre when
// the pointer reaches the object there, else a point of the object that it does reach (a region
// of a picture is hit on its own shape, which need not cover its centre). An object that the
// pointer reaches nowhere (scrolled out of its view, masked, covered, off the screen, or without
// a graphic that takes hits) gives an error: acting where it lies would reach something else.
struct Point {
  // Set on success, with `error` empty; otherwise empty, with `error` saying why. Callers test
  // `at` before using it.
  std::optional<Vec2> at;
  std::string error;
};

// A window position as the desktop reports the mouse there: {"window":[x, y]} in window units,
// from the top-left corner, y down.
Point window_point(AutomationTarget& target, const Json& given, std::string_view field) {
  const Json* at = member(given, "window");
  if (!at || !at->is_array() || at->size() != 2 || !(*at)[0].is_number() || !(*at)[1].is_number()) {
    return {std::nullopt, field_error(field, "{\"window\": [x, y]} needs two numbers")};
  }
  const Vec2 p{(*at)[0].get<float>(), (*at)[1].get<float>()};
  // The shape is asked for on each call, because a resize may have changed the window since the
  // last one.
  const WindowSpace space = target.screen_shape().space;
  if (!space.contains(p)) {
    const std::string problem = to_json_text(given) + " is off the " + std::to_string(space.window.width) + "x" +
                                std::to_string(space.window.height) + " window";
    return {std::nullopt, field_error(field, problem)};
  }
  // The pointer queue takes UI space, with y up and in pixels, so window units are converted here,
  // after the bounds check.
  return {space.to_ui(p), ""};
}

// The form of the value picks the meaning: an object is a window position, a pair of numbers a UI
// position, a string a path. An array of the wrong length or with other contents falls through to
// the error that names the accepted forms.
Point point_of(AutomationTarget& target, const Json* given, std::string_view field) {
  if (!given) return {std::nullopt, field_error(field, "is missing")};
  if (given->is_object()) return window_point(target, *given, field);
  Scene& scene = target.scene();
  if (given->is_array() && given->size() == 2 && (*given)[0].is_number() && (*given)[1].is_number()) {
    const double x = (*given)[0].get<double>(), y = (*given)[1].get<double>();
    if (!on_screen(scene, x, y)) {
      const std::string problem = to_json_text(*given) + " is off the " + screen_size_text(scene) + " screen";
      return {std::nullopt, field_error(field, problem)};
    }
    return {Vec2{float(x), float(y)}, ""};
  }
  if (!given->is_string()) return {std::nullopt, field_error(field, "is neither [x, y], {\"window\": [x, y]} nor a path")};
  const std::string path = given->get<std::string>();
  UiObject* node = find_node(scene, path);
  if (!node) return {std::nullopt, "no object at " + path};
  // find_node also returns hidden objects, so this check gives a clearer reason than a failed
  // search for a reachable point would.
  if (!node->shown()) return {std::nullopt, "the object at " + path + " is not shown"};
  // Reachability depends on where the rects lie, so pending layout changes have to be applied
  // before the search.
  scene.layout();
  const auto reachable = reachable_point(scene, *node);
  if (!reachable) return {std::nullopt, "the pointer reaches no point of the object at " + path};
  return {*reachable, ""};
}

Json point_json(Vec2 p) { return Json::array({p.x, p.y}); }

// A missing field and one that is not a number both give nothing. Callers with an optional field
// test member() first to tell the two apart.
std::optional<double> number_field(const Json& request, std::string_view name) {
  const Json* v = member(request, name);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

// A whole number of frames from `lowest` up; nothing when the field is not one.
std::optional<int> frame_count(const Json& request, std::string_view name, int lowest) {
  const std::optional<double> v = number_field(request, name);
  // The range is checked before the conversion to int, so the cast cannot overflow. 3.0 passes as
  // 3; 2.5 is refused.
  if (!v || *v < lowest || *v > kMaxFrames || std::floor(*v) != *v) return std::nullopt;
  return int(*v);
}

}  // namespace

// A new command needs an entry in this table as well as its member function; a name that is not
// here is answered as unknown. The target is held by reference and must outlive the channel.
AutomationChannel::AutomationChannel(AutomationTarget& target, double frame_dt)
    : target_(target),
      frame_dt_(frame_dt),
      commands_{{"tree", &AutomationChannel::tree},       {"tap", &AutomationChannel::tap},
                {"press", &AutomationChannel::press},     {"release", &AutomationChannel::release},
                {"drag", &AutomationChannel::drag},       {"key", &AutomationChannel::key},
                {"text", &AutomationChannel::text},       {"advance", &AutomationChannel::advance},
                {"frames", &AutomationChannel::frames},   {"screenshot", &AutomationChannel::screenshot},
                {"pref", &AutomationChannel::pref},       {"quit", &AutomationChannel::quit},
                {"window", &AutomationChannel::window},   {"resize", &AutomationChannel::resize},
                {"drop", &AutomationChannel::drop}} {}

std::string AutomationChannel::handle(std::string_view line) {
  // Checked before parsing, so an oversized line costs no parse. Its id is not known then, and the
  // answer carries none.
  if (line.size() > kMaxLineBytes) {
    return to_json_text(failure("a request line is at most " + std::to_string(kMaxLineBytes) + " bytes long"));
  }
  const std::optional<Json> request = parse_json(line);
  Json reply;
  if (!request || !request->is_object()) {
    reply = failure("a request is one JSON object on one line, nested at most " + std::to_string(kMaxJsonDepth) +
                    " deep");
  } else {
    const std::string name = member_text(*request, "cmd");
    const auto found = commands_.find(name);
    reply = found == commands_.end() ? failure("unknown command \"" + name + "\"") : (this->*found->second)(*request);
    // The id goes onto failures as well, including unknown commands, so a client can match answers
    // to requests. It is returned as given, whatever its JSON type.
    if (const Json* id = member(*request, "id")) reply["id"] = *id;
  }
  return to_json_text(reply);
}

// Input queued beforehand is delivered in the first of these frames, so callers queue first and
// run afterwards.
void AutomationChannel::run_frames(int count) {
  for (int i = 0; i < count; ++i) target_.step(frame_dt_);
}

// Reads the clock when called, so it has to come after the frames have run. Commands add their own
// fields to the object it returns.
Json AutomationChannel::stepped() {
  return Json{{"ok", true}, {"time", target_.scene().time()}, {"frame", target_.scene().frame()}};
}

Json AutomationChannel::tree(const Json& request) {
  Scene& scene = target_.scene();
  // Brings the rects up to date, since changes made after the last frame's layout would otherwise
  // be reported at their old places.
  scene.layout();
  const UiObject* subtree = nullptr;
  if (const Json* path = member(request, "path")) {
    // A path that is not a string is refused like an unknown one, rather than falling back to the
    // whole tree.
    subtree = path->is_string() ? find_node(scene, path->get<std::string>()) : nullptr;
    if (!subtree) return failure("no object at " + json_as_text(*path));
  }
  return Json{{"ok", true}, {"nodes", describe_tree(scene, subtree)}};
}

Json AutomationChannel::tap(const Json& request) {
  const Point p = point_of(target_, member(request, "at"), "at");
  if (!p.at) return failure(p.error);
  if (pointer_down_) return failure("the pointer is down; release it first");
  // Press and release go into the same frame, in this order, so a tap takes exactly one frame.
  target_.queue_pointer(PointerAction::Press, *p.at);
  target_.queue_pointer(PointerAction::Release, *p.at);
  pointer_ = *p.at;
  run_frames(1);
  Json reply = stepped();
  reply["at"] = point_json(*p.at);
  return reply;
}

Json AutomationChannel::press(const Json& request) {
  const Point p = point_of(target_, member(request, "at"), "at");
  if (!p.at) return failure(p.error);
  if (pointer_down_) return failure("the pointer is down; release it first");
  const Json* hold = member(request, "seconds");
  // Checked before the press is queued: a bad duration found later would leave the pointer down.
  // It also means the advance call below cannot fail, so its answer can be ignored.
  if (hold && (!hold->is_number() || hold->get<double>() < 0 || hold->get<double>() > kMaxSeconds)) {
    return failure("\"seconds\" must be a number of seconds");
  }
  target_.queue_pointer(PointerAction::Press, *p.at);
  pointer_ = *p.at;
  pointer_down_ = true;
  run_frames(1);
  // Without "seconds" the pointer stays down until a release command. With it, the release gets a
  // frame of its own: 0.5 seconds at 1/60 takes 1 + 30 + 1 frames, and 0 seconds still takes two,
  // unlike a tap.
  if (hold) {
    advance(Json{{"seconds", *hold}});
    target_.queue_pointer(PointerAction::Release, *p.at);
    pointer_down_ = false;
    run_frames(1);
  }
  Json reply = stepped();
  reply["at"] = point_json(*p.at);
  reply["down"] = pointer_down_;
  return reply;
}

Json AutomationChannel::release(const Json& request) {
  if (!pointer_down_) return failure("the pointer is not down");
  // Without "at" the pointer is released where the last pointer command left it.
  Vec2 at = pointer_;
  if (const Json* given = member(request, "at")) {
    const Point p = point_of(target_, given, "at");
    if (!p.at) return failure(p.error);
    at = *p.at;
    // The move comes before the release in the same frame, so the app sees the pointer arrive
    // before it lifts.
    target_.queue_pointer(PointerAction::Move, at);
  }
  target_.queue_pointer(PointerAction::Release, at);
  pointer_ = at;
  pointer_down_ = false;
  run_frames(1);
  Json reply = stepped();
  reply["at"] = point_json(at);
  return reply;
}

Json AutomationChannel::drag(const Json& request) {
  if (pointer_down_) return failure("the pointer is down; release it first");
  // Both ends are resolved before the press. A path in "to" thus means the place the object had at
  // the start, even if the drag itself scrolls or moves it.
  const Point from = point_of(target_, member(request, "from"), "from");
  if (!from.at) return failure(from.error);
  const Point to = point_of(target_, member(request, "to"), "to");
  if (!to.at) return failure(to.error);
  const std::optional<int> steps =
      member(request, "steps") ? frame_count(request, "steps", 1) : std::optional<int>(kDefaultDragSteps);
  if (!steps) return failure("\"steps\" must be a whole number from 1");
  target_.queue_pointer(PointerAction::Press, *from.at);
  run_frames(1);
  // Each step has its own frame, so the app sees gradual movement. From x = 100 to 180 in 8 steps
  // the moves go to 110, 120 and so on up to 180; t reaches exactly 1 on the last one. With the
  // press and the release that makes 10 frames.
  for (int i = 1; i <= *steps; ++i) {
    const float t = float(i) / float(*steps);
    target_.queue_pointer(PointerAction::Move, *from.at + (*to.at - *from.at) * t);
    run_frames(1);
  }
  target_.queue_pointer(PointerAction::Release, *to.at);
  run_frames(1);
  // pointer_down_ is never set here, as the press and release both happen within this call.
  pointer_ = *to.at;
  Json reply = stepped();
  reply["from"] = point_json(*from.at);
  reply["to"] = point_json(*to.at);
  return reply;
}

Json AutomationChannel::key(const Json& request) {
  const std::string name = member_text(request, "name");
  const KeyCode code = get_key_code_by_name(name);
  if (code == KeyCode::None) return failure("no key named \"" + name + "\"");
  const std::string action = member(request, "action") ? member_text(request, "action") : "tap";
  if (action != "tap" && action != "down" && action != "up") {
    return failure("\"action\" is \"tap\", \"down\" or \"up\"");
  }
  // A "tap" passes both tests and queues down, then up, in one frame. "down" leaves the key held
  // until a later "up".
  if (action != "up") target_.queue_key(code, true);
  if (action != "down") target_.queue_key(code, false);
  run_frames(1);
  return stepped();
}

// A file dropped onto the window, as the desktop drops one: the app gets the path in the next
// frame and decides what to do with it.
Json AutomationChannel::drop(const Json& request) {
  const Json* path = member(request, "path");
  if (!path || !path->is_string() || path->get<std::string>().empty()) return failure("\"path\" must be a file path");
  Services& services = target_.scene().services();
  // The app may leave dropped files waiting for longer than a frame, so the list can fill up; the
  // drop is refused before anything is added.
  if (services.dropped_files.size() >= Services::kMaxDroppedFiles) return failure("too many files dropped and not yet taken");
  services.drop_file(path->get<std::string>());
  run_frames(1);
  Json reply = stepped();
  reply["path"] = *path;
  return reply;
}

Json AutomationChannel::text(const Json& request) {
  const Json* typed = member(request, "text");
  if (!typed || !typed->is_string()) return failure("\"text\" must be a string");
  // Text goes to the focused field, so without one it is refused instead of reporting success for
  // input that went nowhere.
  const InputField* field = focused_input_field(target_.scene());
  if (!field) return failure("no input field has the focus (tap one first)");
  // The path is taken before the frame runs, because the text may make the app move the focus or
  // remove the field, and the pointer is not used after that.
  const std::string path = node_path(field->object());
  target_.queue_text(typed->get<std::string>());
  run_frames(1);
  Json reply = stepped();
  reply["field"] = path;
  return reply;
}

Json AutomationChannel::advance(const Json& request) {
  const std::optional<double> seconds = number_field(request, "seconds");
  if (!seconds || !(*seconds >= 0) || *seconds > kMaxSeconds) return failure("\"seconds\" must be a number of seconds");
  // The last frame is shortened to end on time: 0.02 seconds at 1/60 runs one full frame and one
  // of about 0.0033. The tolerance of 1e-9 stops rounding from adding a tiny extra frame. The loop
  // ends only because step moves the scene's time forward. Zero seconds runs no frame.
  const double end = target_.scene().time() + *seconds;
  while (target_.scene().time() + 1e-9 < end) target_.step(std::min(frame_dt_, end - target_.scene().time()));
  return stepped();
}

Json AutomationChannel::frames(const Json& request) {
  // Zero is allowed and simply reports the current time and frame.
  const std::optional<int> count = frame_count(request, "count", 0);
  if (!count) return failure("\"count\" must be a whole number of frames");
  run_frames(*count);
  return stepped();
}

Json AutomationChannel::screenshot(const Json& request) {
  const Json* path = member(request, "path");
  if (!path || !path->is_string() || path->get<std::string>().empty()) return failure("\"path\" must name a file");
  // No frame is run first, so the picture shows the state the previous command left behind.
  if (!target_.save_screenshot(path->get<std::string>())) return failure("cannot write " + path->get<std::string>());
  return Json{{"ok", true}, {"path", *path}};
}

Json AutomationChannel::pref(const Json& request) {
  const Json* key = member(request, "key");
  if (!key || !key->is_string()) return failure("\"key\" must be a string");
  const PrefStore* prefs = target_.scene().services().prefs;
  if (!prefs) return failure("the app has no preference store");
  const std::string name = key->get<std::string>();
  Json value;  // null when absent
  if (prefs->has_key(name)) {
    // An integer key reads the same whatever the fallback; a text key gives the fallback.
    const std::int64_t a = prefs->get_int(name, 0), b = prefs->get_int(name, 1);
    // A text key answers 0 and then 1, which differ, so it is read as a string; an integer 5
    // answers 5 both times.
    value = a == b ? Json(a) : Json(prefs->get_string(name));
  }
  return Json{{"ok", true}, {"key", name}, {"value", std::move(value)}};
}

// Shared by window and resize. The position is null when the target reports none.
Json AutomationChannel::screen_json() {
  const ScreenShape shape = target_.screen_shape();
  const auto pair = [](int a, int b) { return Json::array({a, b}); };
  Json reply{{"ok", true},
             {"window", pair(shape.space.window.width, shape.space.window.height)},
             {"drawable", pair(shape.space.drawable.width, shape.space.drawable.height)},
             {"scale", shape.space.scale_x()},
             {"fullscreen", shape.fullscreen},
             {"position", shape.position ? pair(shape.position->first, shape.position->second) : Json()}};
  return reply;
}

Json AutomationChannel::window(const Json&) { return screen_json(); }

Json AutomationChannel::resize(const Json& request) {
  ScreenChange change;
  const std::optional<double> width = number_field(request, "width"), height = number_field(request, "height");
  // The same rule as for frame counts: range first, then wholeness, so the casts below are exact.
  const auto whole_side = [](std::optional<double> v) { return v && *v >= 1 && *v <= kMaxSide && std::floor(*v) == *v; };
  if (!whole_side(width) || !whole_side(height)) {
    return failure("\"width\" and \"height\" must be whole numbers from 1 to " + std::to_string(kMaxSide));
  }
  change.size = {int(*width), int(*height)};
  if (member(request, "scale")) {
    const std::optional<double> scale = number_field(request, "scale");
    if (!scale || !(*scale >= kMinScale && *scale <= kMaxScale)) {
      return failure("\"scale\" must be a number from 1 to 4 (pixels per window unit)");
    }
    const WindowSpace space = WindowSpace::scaled(change.size, *scale);
    // A window side within the limit can still exceed it in pixels: 5000 units at scale 2 would
    // need 10000.
    if (space.drawable.width > kMaxSide || space.drawable.height > kMaxSide) {
      return failure("at that scale the screen would be more than " + std::to_string(kMaxSide) + " pixels a side");
    }
    change.scale = scale;
  }
  // Giving either one requires both, since the missing one reads as nothing and fails the test.
  // Negative offsets are allowed. With neither, the position stays unset in the change.
  if (member(request, "x") || member(request, "y")) {
    const std::optional<double> x = number_field(request, "x"), y = number_field(request, "y");
    const auto offset = [](std::optional<double> v) { return v && std::abs(*v) <= kMaxOffset && std::floor(*v) == *v; };
    if (!offset(x) || !offset(y)) return failure("\"x\" and \"y\" must be whole numbers, both or neither");
    change.position = std::pair{int(*x), int(*y)};
  }
  // The target has the last word and may refuse a valid request; then no frame runs.
  if (const std::string error = target_.change_screen(change); !error.empty()) return failure(error);
  // One frame lets the app react to the new size before the answer describes the screen.
  run_frames(1);
  Json reply = screen_json();
  reply["time"] = target_.scene().time();
  reply["frame"] = target_.scene().frame();
  return reply;
}

Json AutomationChannel::quit(const Json&) {
  // Only sets the flag. The answer is still returned, and whoever calls handle has to look at
  // quit_requested() and stop.
  quit_requested_ = true;
  return Json{{"ok", true}};
}

}  // namespace platform
