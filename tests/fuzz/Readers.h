#pragma once
// What a game-level target and its reader-level one both do with what the reader hands on.
#include <memory>
#include <nlohmann/json.hpp>

#include "FuzzRun.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/text/BitmapFont.h"

namespace fuzz {

// Texts laid out as the renderer and the text metrics do: plain, wrapped, centred and across line breaks.
void lay_out_texts(const engine::BitmapFont& font);

// The skeleton on the stage, posed in every skin and played through every animation, as the customers'
// and the toolkit's frame listeners do.
void pose_and_play(engine::Engine& engine, const std::shared_ptr<const engine::SkeletonData>& data);

// A house-ads creative view built from a creative's assets and a layout template, as the house
// interstitial builds it once both have arrived, then closed.
void build_creative_view(FuzzRun& run, const nlohmann::json& assets, const nlohmann::json& layout_template);

}  // namespace fuzz
