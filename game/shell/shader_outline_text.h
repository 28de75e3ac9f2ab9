#pragma once
#include <map>
#include <string>
#include <vector>

namespace shell {

// A filter effect as the game describes it to the renderer: where it is filed, whether it depends on
// time, and its per-object parameters in slot order.
struct FilterEffectDef {
  struct Param {
    std::string name;
    double default_value = 0, min = 0, max = 1;
  };
  std::string category = "filter";
  std::string group = "custom";
  std::string name;
  bool time_dependent = false;
  std::vector<Param> params;
  // "filter.custom.outline_text": the name objects use to pick the effect.
  std::string full_name() const { return category + "." + group + "." + name; }
};

// The outline effect: the object's shape shrunk by one texel (the smallest alpha of 32 samples on the
// ellipse of one step around each pixel), drawn in the object's colour.
FilterEffectDef outline_text_effect();

// The filter effects the program has registered, by full name.
class FilterEffects {
 public:
  void define(FilterEffectDef def) { defs_[def.full_name()] = std::move(def); }
  const FilterEffectDef* find(const std::string& full_name) const {
    auto it = defs_.find(full_name);
    return it == defs_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, FilterEffectDef> defs_;
};

}  // namespace shell
