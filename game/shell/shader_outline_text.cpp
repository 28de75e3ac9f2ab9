#include "game/shell/shader_outline_text.h"

namespace shell {

FilterEffectDef outline_text_effect() {
  FilterEffectDef def;
  def.name = "outline_text";
  // One step is 1 / width (1 / height) of the texture.
  def.params = {{"width", 1, 1, 1000}, {"height", 1, 1, 1000}, {"not_used", 1, 0, 1}, {"not_used", 0, 0, 1}};
  return def;
}

}  // namespace shell
