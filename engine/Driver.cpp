/*
 * Plays commands, as script lines or direct calls, on an engine: touches, keys, alert answers,
 * passing time, screenshots and JSON dumps. runScript hands each line to runCommand, which splits
 * it, checks its arguments and calls the matching method; an error text goes back up and ends the
 * script. wait and drag move time through stepper_, so the same script can run on virtual or real
 * time. Files are written only after target_error has passed their path. finished_ is set by quit
 * and keeps further lines from being read.
 */
#include "engine/Driver.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// With no '#', find gives npos and the whole line is read. A '#' also cuts inside a word: "tap 1
// 2#3" gives tap, 1, 2. Splitting at whitespace drops the '\r' of CRLF lines too.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a number, so "12ms" fails while "1e3" gives 1000. from_chars ignores the
// locale but accepts "inf" and "nan", which isfinite then turns down.
std::optional<double> number(const std::string& s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Screenshots and dumps go to regular files only: replacing whatever FILE names (a device, a link, a
// FIFO) by a rename, or writing into it, is not what a script asked for.
std::optional<std::string> target_error(const std::filesystem::path& file) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link to a regular file is refused as well. A
  // missing file may set ec too, hence the test of the type: a new file is a valid target.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (ec && status.type() != std::filesystem::file_type::not_found) return ec.message();
  if (status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::regular)
    return std::nullopt;
  return "not a regular file";
}

nlohmann::json bounds_json(const Bounds& b) {
  return {{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}};
}
}  // namespace

Driver::Driver(Engine& engine, Renderer& renderer, Stepper stepper)
    : engine_(engine), renderer_(renderer), stepper_(std::move(stepper)) {
  // An empty std::function would throw when called. The lambda reaches the engine through this, so
  // the driver must stay at its address while the stepper is in use.
  if (!stepper_) stepper_ = [this](double ms) { engine_.advance(ms); };
}

void Driver::wait(double ms) {
  if (ms > 0) stepper_(ms);
}

void Driver::tap(double x, double y) {
  // No step lies between the two, so a tap takes no time.
  touch(x, y);
  release(x, y);
}

void Driver::touch(double x, double y) { engine_.input().touch(TouchPhase::Began, x, y); }
void Driver::move(double x, double y) { engine_.input().touch(TouchPhase::Moved, x, y); }
void Driver::release(double x, double y) { engine_.input().touch(TouchPhase::Ended, x, y); }

void Driver::drag(double x1, double y1, double x2, double y2, double ms) {
  touch(x1, y1);
  // At least one frame, so a drag of 0 ms still steps once and moves to its end. With 20 ms
  // frames, 100 ms gives 5 moves; from x 0 to 50 they land on 10, 20, 30, 40 and 50.
  const int frames = std::max(1, static_cast<int>(std::lround(ms / engine_.frameMs())));
  for (int i = 1; i <= frames && !engine_.exitRequested(); ++i) {
    stepper_(engine_.frameMs());
    const double t = double(i) / frames;
    move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
  }
  // Sent even when an exit request cut the loop short, so the touch doesn't stay down.
  release(x2, y2);
}

bool Driver::key(const std::string& name) {
  // The up event follows whatever the listeners answered; only the answer to the press is
  // returned.
  const bool consumed = engine_.events().dispatchKey({name, KeyPhase::Down});
  engine_.events().dispatchKey({name, KeyPhase::Up});
  return consumed;
}

bool Driver::alert(int button) { return engine_.alerts().answer(button); }

void Driver::suspend() { engine_.suspend(); }
void Driver::resume(double seconds_away) { engine_.resume(seconds_away); }

bool Driver::screenshot(const std::filesystem::path& file) {
  // The check says why at once; the write itself refuses whatever is swapped in after it.
  if (target_error(file)) return false;
  // Drawn afresh, so the picture shows the stage as the last command left it.
  renderer_.draw(engine_.stage());
  return renderer_.savePng(file);
}

// Recurses through the tree, parents before children. The casts rely on kind() naming the real
// class; a Container is a Group, so one cast serves both.
nlohmann::json Driver::dump_node(const DisplayObject& obj) const {
  nlohmann::json node{{"type", obj.typeName()}, {"name", obj.name}};
  if (obj.kind() == DisplayObject::Kind::Image) node["image"] = static_cast<const Image&>(obj).path;
  if (obj.kind() == DisplayObject::Kind::Sprite) {
    const ImageSheet* sheet = static_cast<const Sprite&>(obj).currentSheet();
    node["image"] = sheet ? sheet->path : "";
  }
  if (obj.kind() == DisplayObject::Kind::Text) node["text"] = static_cast<const Text&>(obj).text();
  node["x"] = obj.x;
  node["y"] = obj.y;
  node["bounds"] = bounds_json(obj.contentBounds());
  node["alpha"] = obj.alpha;
  node["visible"] = obj.isVisible;
  // Leaves get an empty array, so a reader finds "children" on every node.
  auto children = nlohmann::json::array();
  if (obj.kind() == DisplayObject::Kind::Group || obj.kind() == DisplayObject::Kind::Container)
    for (const auto& child : static_cast<const Group&>(obj).children()) children.push_back(dump_node(*child));
  node["children"] = std::move(children);
  return node;
}

nlohmann::json Driver::dump() const {
  return {{"time_ms", engine_.clock().nowMs()},
          {"scene", engine_.scenes().getSceneName("current")},
          {"overlay", engine_.scenes().getSceneName("overlay")},
          {"root", dump_node(engine_.stage().root())}};
}

bool Driver::dump(const std::filesystem::path& file) const {
  if (target_error(file)) return false;
  // A temporary of its own: two runs dumping to one file must not write into each other's.
  return engine_.files().writeAtomic(file, dump().dump(2) + "\n", Files::Temporary::Unique);
}

void Driver::quit() {
  engine_.exit();
  finished_ = true;
}

std::optional<std::string> Driver::runCommand(const std::string& line) {
  const auto w = words(line);
  if (w.empty()) return std::nullopt;
  const std::string& cmd = w[0];
  // The numbers after the command, all of them valid, exactly `count` of them.
  std::vector<double> n;
  // Checks the count first, so surplus words fail like missing ones. Callers test its result
  // before they read n, which may be empty or half filled after a failure.
  auto numbers = [&](std::size_t count) -> bool {
    if (w.size() != count + 1) return false;
    for (std::size_t i = 1; i < w.size(); ++i) {
      auto v = number(w[i]);
      if (!v) return false;
      n.push_back(*v);
    }
    return true;
  };
  auto usage = [&](const char* args) { return "usage: " + cmd + (*args ? " " : "") + args; };
  // Everything after the command, for file names with blanks.
  auto rest = [&] {
    // cmd is the line's first word, so its first occurrence is the command itself. "dump my
    // file.json # note" gives "my file.json". When only blanks remain, both searches return npos
    // and the text ends up empty.
    const auto start = line.find(cmd) + cmd.size();
    auto text =
        line.substr(start, line.find('#') == std::string::npos ? std::string::npos : line.find('#') - start);
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t\r") + 1);
    return text;
  };

  if (cmd == "wait") {
    if (!numbers(1) || n[0] < 0 || n[0] > kMaxWaitMs) return usage("MS");
    wait(n[0]);
  } else if (cmd == "tap" || cmd == "touch" || cmd == "move" || cmd == "release") {
    if (!numbers(2)) return usage("X Y");
    if (cmd == "tap")
      tap(n[0], n[1]);
    else if (cmd == "touch")
      touch(n[0], n[1]);
    else if (cmd == "move")
      move(n[0], n[1]);
    else
      release(n[0], n[1]);
  } else if (cmd == "drag") {
    if (!numbers(5) || n[4] < 0 || n[4] > kMaxWaitMs) return usage("X1 Y1 X2 Y2 MS");
    drag(n[0], n[1], n[2], n[3], n[4]);
  } else if (cmd == "key") {
    if (w.size() != 2) return usage("NAME");
    key(w[1]);
  } else if (cmd == "alert") {
    // Whole numbers only: 1.5 gets the usage text instead of being cut to button 1.
    if (!numbers(1) || n[0] != std::floor(n[0])) return usage("N");
    // Asked first, because alert() answers a plain false and couldn't tell this case from a wrong
    // button.
    if (!engine_.alerts().open()) return "no native alert is open";
    if (!alert(static_cast<int>(n[0]))) return "the open alert has no button " + w[1];
  } else if (cmd == "suspend") {
    if (!numbers(0)) return usage("");
    suspend();
  } else if (cmd == "resume") {
    // Time away only moves on, and never past the clock's calendar.
    if (!numbers(1) || n[0] < 0 || engine_.clock().epochExact() + n[0] > Clock::kMaxEpochSeconds)
      return usage("SECONDS");
    resume(n[0]);
  } else if (cmd == "screenshot" || cmd == "dump") {
    const auto file = rest();
    if (file.empty()) return usage("FILE");
    // screenshot() and dump() test this again but return only a bool; here the reason still
    // reaches the message.
    if (auto error = target_error(file)) return "can't write " + file + ": " + *error;
    const bool ok = cmd == "screenshot" ? screenshot(file) : dump(std::filesystem::path(file));
    if (!ok) return "can't write " + file;
  } else if (cmd == "expect-scene") {
    if (w.size() != 2) return usage("NAME");
    const auto current = engine_.scenes().getSceneName("current");
    if (current != w[1])
      return "expected scene " + w[1] + ", current scene is " + (current.empty() ? "none" : current);
  } else if (cmd == "quit") {
    if (!numbers(0)) return usage("");
    quit();
  } else {
    return "unknown command " + cmd;
  }
  // A command that worked still fails its line when the engine holds a fatal error, for example
  // one raised while time was stepped.
  if (engine_.errors().fatal()) return "unhandled error: " + engine_.errors().fatalError()->message;
  return std::nullopt;
}

std::optional<Driver::ScriptError> Driver::runScript(std::istream& script) {
  int number = 0;
  for (std::string line; !finished_ && std::getline(script, line);) {
    // Blank and comment lines count too, so the reported number matches the file.
    ++number;
    if (auto error = runCommand(line)) return ScriptError{number, *error};
    // Covers exits requested by other means than the quit command; an error on the same line is
    // reported first.
    if (engine_.exitRequested()) break;
  }
  return std::nullopt;
}

std::optional<Driver::ScriptError> Driver::runScript(const std::filesystem::path& file) {
  std::string why;
  // An empty reason after a failed read is reported as a missing file.
  const auto text = Files::read(file, &why);
  if (!text)
    return ScriptError{0, "can't read script " + file.string() + ": " + (why.empty() ? "no such file" : why)};
  std::istringstream in(*text);
  return runScript(in);
}

}  // namespace engine
