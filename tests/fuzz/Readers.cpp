/*
 * Puts parsed fonts, skeletons and creatives to use, so that bad values a reader let through show
 * up in layout, posing or drawing. The helpers return nothing and check no result, so a failure
 * shows only as a crash. Laying out texts needs no run, while the other two work on a live engine.
 */
#include "Readers.h"

#include "game/lib_ads/lib_ads_zelmor_view.h"
#include "game/lib_ads/lib_ads_zelmor_wire.h"

namespace fuzz {

void lay_out_texts(const engine::BitmapFont& font) {
  for (const char* text : {"12 345", "Coins: 99\nNext \xC3\xA9t\xC3\xA9", ""}) {
    engine::layout_bitmap_text(font, text, 32);
    engine::layout_bitmap_text(font, text, 18, 40, engine::TextAlign::Center);
    engine::layout_bitmap_text(font, text, 0.5, 1, engine::TextAlign::Right);
  }
}

void pose_and_play(engine::Engine& engine, const std::shared_ptr<const engine::SkeletonData>& data) {
  auto& stage = engine.stage();
  engine::Skeleton skeleton(data, [&stage](const engine::AttachmentData& a) {
    return stage.newImageRect(nullptr, a.name + ".png", a.width, a.height);
  });
  stage.root().insert(skeleton.group());
  skeleton.setToSetupPose();
  for (const auto& [name, skin] : data->skins) {
    skeleton.setSkin(name);
    skeleton.setToSetupPose();
  }
  engine::AnimationState state(data, &engine.errors());
  // The last skin set above, if any, stays on for these. Four steps of 1/3 s play about 1.33 s of
  // each animation, so a huge duration in the input can't stretch the run.
  for (const auto& [name, animation] : data->animations) {
    state.setAnimation(0, name, true);
    state.addAnimation(0, name, false, animation.duration / 2);
    for (int step = 0; step < 4; ++step) {
      state.update(1.0 / 3);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
  }
}

void build_creative_view(FuzzRun& run, const nlohmann::json& assets, const nlohmann::json& layout_template) {
  auto& game = run.game();
  const lib_ads::CreativeViewContext context{run.engine(),
                                             game.lib_object,
                                             game.link_gate(),
                                             480,
                                             320,
                                             run.documents() / lib_ads::zelmor::kCacheFolder,
                                             ""};
  // Assets or a template that give no view end here, with no frames run.
  if (const auto view = lib_ads::CreativeView::new_creative_view(context, assets, layout_template)) {
    run.frames(2);
    view->close(false);
  }
}

}  // namespace fuzz
