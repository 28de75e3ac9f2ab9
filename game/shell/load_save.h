#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Files;
class Log;
}  // namespace engine

namespace shell {

// The key/value text format of the small option files: each record is the key, "<=>", the value as
// text and "~"; a nested table's entries are written as the outer key, ":", the inner key, "<=>", the
// value and "~". One level of nesting exists.
namespace load_save_format {
// A list's entries are written under their positions from 1 as keys, its nulls left out. Entries that
// cannot be written faithfully (a key or value holding "~", "<=>" or ":", a table nested twice) are left
// out and reported through skipped, so a file never gets records that read back wrong.
std::string encode(const nlohmann::json& table,
                   const std::function<void(const std::string& why)>& skipped = {});
// Reads every record back; "true"/"false" and numerals become booleans and numbers. Keys that are
// numerals become number keys, that is list positions: a table (the file's or a nested one) whose keys
// are all whole numbers from 1 to 10000 is a list, null where a position has no record. A record that
// is not of the form is ignored.
nlohmann::json decode(std::string_view text);
}  // namespace load_save_format

// Save and Load of the format over files in the documents directory.
class LoadSave {
 public:
  LoadSave(engine::Files& files, engine::Log& log) : files_(files), log_(log) {}

  bool Save(const nlohmann::json& table, std::string_view file_name = "data.txt");
  // The table the file holds (a list when its keys are all positions), or nothing when it cannot be
  // read ("No data to load yet.").
  std::optional<nlohmann::json> Load(std::string_view file_name = "data.txt",
                                     const std::optional<std::filesystem::path>& directory = {});

 private:
  engine::Files& files_;
  engine::Log& log_;
};

}  // namespace shell
