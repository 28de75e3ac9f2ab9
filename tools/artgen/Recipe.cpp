/*
 * Turns recipe files into a flat list of image jobs. Each entry is first multiplied by its "each"
 * variables, with the placeholders filled in throughout its JSON tree. Tool entries then get their
 * size and polygons from the game data, and only after that is the entry checked and copied into a
 * job. Sheet descriptions become frame rectangles on the way. Errors are thrown, so one bad entry
 * stops the whole load.
 */
#include "tools/artgen/Recipe.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "game/TrunelLib/data/ArtData.h"
#include "tools/artgen/SheetLayouts.h"

namespace artgen {
namespace {

using Vars = std::map<std::string, std::string>;

// Strings are taken without their JSON quotes; other values use their JSON text, so 12 becomes
// "12".
std::string valueText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

std::string substitute(std::string s, const Vars& vars) {
  for (const auto& [name, value] : vars) {
    const std::string key = "{" + name + "}";
    // The search resumes behind the inserted value, so a value containing its own placeholder
    // cannot loop forever. Variables are applied in name order, so a value may still bring in the
    // placeholder of a later name.
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
      s.replace(at, key.size(), value);
  }
  return s;
}

// Returns a new tree and leaves the template untouched for the next combination. With w = 120,
// "{w}" becomes the number 120.0, while "images/{w}.png" stays a string.
nlohmann::json substituteAll(const nlohmann::json& j, const Vars& vars) {
  if (j.is_string()) {
    std::string s = substitute(j.get<std::string>(), vars);
    // A whole-string number placeholder stays a number so sizes can be templated.
    if (j.get<std::string>().front() == '{' && !s.empty() &&
        s.find_first_not_of("0123456789.-") == std::string::npos)
      return std::stod(s);
    return s;
  }
  if (j.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : j) out.push_back(substituteAll(e, vars));
    return out;
  }
  if (j.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    // Dropping "each" here keeps the template variables out of the layer that loadRecipes may
    // build from the whole entry.
    for (const auto& [k, v] : j.items())
      if (k != "each") out[k] = substituteAll(v, vars);
    return out;
  }
  return j;
}

// A shed tool takes its size from the art data and its drawing from its body's polygons.
void applyTool(nlohmann::json& e) {
  // Both forms occur: "{n}" arrives as a number after substitution, while a tool written as a
  // plain quoted "7" is still a string.
  int number = e["tool"].is_number() ? e["tool"].get<int>() : std::stoi(e["tool"].get<std::string>());
  // Without a matching tool the entry keeps its own size, if it has one.
  for (const auto& t : TrunelLib::data::shed_tools())
    if (t.number == number) e["size"] = {t.width, t.height};
  const auto* item = TrunelLib::data::find_body_module("physics.item");
  if (!item) throw std::runtime_error("no body data physics.item");
  nlohmann::json polygons = nlohmann::json::array();
  // Kept in a named variable so that it outlives the loop over what get() returns.
  const auto bodies = item->physicsData(1);
  for (const auto& f : bodies.get("tool_" + std::to_string(number))) polygons.push_back(f.shape);
  if (polygons.empty()) throw std::runtime_error("no body tool_" + std::to_string(number));
  e["polygons"] = polygons;
  e["number"] = number;
  e.erase("tool");
}

// Rows give one set each. An object gives every combination, with the last name varying fastest:
// two values of a and three of b make six sets.
std::vector<Vars> combinations(const nlohmann::json& each) {
  // The single empty set is the seed for the products below, and makes an entry without variables
  // expand to exactly one image.
  std::vector<Vars> out{{}};
  if (each.is_array()) {
    out.clear();
    for (const auto& row : each) {
      Vars v;
      for (const auto& [k, val] : row.items()) v[k] = valueText(val);
      out.push_back(v);
    }
    return out;
  }
  for (const auto& [name, values] : each.items()) {
    std::vector<Vars> next;
    for (const auto& base : out)
      for (const auto& value : values) {
        Vars v = base;
        v[name] = valueText(value);
        next.push_back(v);
      }
    out = std::move(next);
  }
  return out;
}

// "data" wins over the other keys; "frames" and "grid" may both be present and are then joined in
// that order. Frames built here are untrimmed: source offset 0 and full size equal to the frame.
std::vector<FrameRect> framesOf(const nlohmann::json& sheet) {
  std::vector<FrameRect> frames;
  if (sheet.contains("data")) return sheetFrames(sheet["data"].get<std::string>());
  if (sheet.contains("frames"))
    for (const auto& f : sheet["frames"])
      frames.push_back({f[0].get<double>(), f[1].get<double>(), f[2].get<double>(), f[3].get<double>(), 0, 0,
                        f[2].get<double>(), f[3].get<double>()});
  if (sheet.contains("grid")) {
    // {"x","y","w","h","pitchX","pitchY","columns","count"}: frames row by row.
    const auto& g = sheet["grid"];
    // With 4 columns, i = 5 lands in column 1 of row 1, one pitch right and one down.
    int columns = g.value("columns", 1), count = g.value("count", 1);
    for (int i = 0; i < count; ++i)
      frames.push_back({g.value("x", 0.0) + (i % columns) * g.value("pitchX", 0.0),
                        g.value("y", 0.0) + (i / columns) * g.value("pitchY", 0.0), g.value("w", 0.0),
                        g.value("h", 0.0), 0, 0, g.value("w", 0.0), g.value("h", 0.0)});
  }
  return frames;
}

}  // namespace

std::string hdPath(const std::string& path) {
  // Only the last dot counts; a path without one gets the suffix at its end.
  auto dot = path.rfind('.');
  if (dot == std::string::npos) return path + "-hd";
  return path.substr(0, dot) + "-hd" + path.substr(dot);
}

std::vector<nlohmann::json> expandEntry(const nlohmann::json& entry) {
  std::vector<nlohmann::json> out;
  for (const auto& vars : combinations(entry.value("each", nlohmann::json::object())))
    out.push_back(substituteAll(entry, vars));
  return out;
}

std::vector<ImageJob> loadRecipes(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the job order, and the entry blamed for
  // a duplicate path, the same on each run.
  std::sort(files.begin(), files.end());

  std::vector<ImageJob> jobs;
  std::set<std::string> seen;
  for (const auto& file : files) {
    std::ifstream in(file);
    nlohmann::json doc;
    try {
      // A file that cannot be opened reads as empty, which the parser rejects too, so it ends in
      // the same error.
      doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
      throw std::runtime_error(file.string() + ": " + e.what());
    }
    for (const auto& entry : doc.value("images", nlohmann::json::array())) {
      for (auto& e : expandEntry(entry)) {
        const std::string where = file.filename().string() + " entry " + e.value("path", std::string("?"));
        // Must come before the check below, since it can supply the size.
        if (e.contains("tool")) applyTool(e);
        if (!e.contains("path") || !e.contains("size") || e["size"].size() != 2)
          throw std::runtime_error(where + ": needs path and size [w, h]");
        ImageJob job;
        job.source = file.filename().string();
        job.path = e["path"].get<std::string>();
        job.width = e["size"][0].get<double>();
        job.height = e["size"][1].get<double>();
        job.post = e.value("post", std::string());
        if (e.contains("layers")) {
          job.layers = e["layers"];
        } else {
          // Shorthand for a single drawing: the entry itself is the layer, and whatever is not a
          // job-level key stays as a parameter of the drawing.
          nlohmann::json layer = e;
          for (const char* k : {"path", "size", "note", "post", "sheet", "layers"}) layer.erase(k);
          job.layers = nlohmann::json::array({layer});
        }
        if (e.contains("sheet")) job.frames = framesOf(e["sheet"]);
        // The set spans all files, so two recipes cannot claim the same output path.
        if (!seen.insert(job.path).second) throw std::runtime_error(where + ": path made twice");
        jobs.push_back(std::move(job));
      }
    }
  }
  return jobs;
}

}  // namespace artgen
