#pragma once
#include <memory>

#include "game/shell/lib_object.h"

namespace shell {

// The loading dots: a managed object whose item "sprite" is a looping loading animation (18 frames of
// "cross_v3/loading.png" in 720 ms). Options of the callers (count, time, offset) have no effect, so
// there are none.
std::shared_ptr<ManagedObject> new_loading_dots(LibObject& lib);

// The sheet of the animation: 18 frames of 100 x 100 in two columns and nine rows of a 206 x 934 image.
std::vector<engine::SheetFrame> loading_frames();

}  // namespace shell
