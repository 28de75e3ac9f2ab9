#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The program's console: every print of the game goes through it. Release runs mute it; tests tap it.
class Log {
 public:
  void print(std::string_view line);
  // Logs once per key (a missing asset is reported once, however often it is asked for).
  void printOnce(const std::string& key, std::string_view line);
  // Something the person running the program must hear even in a release run (which mutes the log):
  // once per key, on standard error as "plantivo: LINE", and through the tap; printed too unless muted.
  void warnOnce(const std::string& key, std::string_view line);

  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  // Every printed line also reaches the tap (the on-screen console, tests); muted lines do not, warnings
  // do.
  void setTap(std::function<void(std::string_view)> tap) { tap_ = std::move(tap); }

 private:
  bool first_time(const std::string& key);

  bool muted_ = false;
  std::function<void(std::string_view)> tap_;
  std::vector<std::string> once_keys_;
};

}  // namespace engine
