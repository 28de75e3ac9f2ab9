// The farm sticker album: a farm landscape twice as wide as the screen, scrolled sideways, on which 22
// stickers stand as silhouettes until they are bought in the coin shop. A bought sticker shows in colour
// and plays a short animation and a sound on every tap. Bought stickers are recorded in
// `farmUnlockedItems` of the game state.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/ScrollView.h"
#include "game/scripts/Common.h"

namespace scripts::other {

// One sticker of the album's fixed table; its place in the table (from 1) is its number everywhere.
struct StickerRecord {
  std::string name;
  double x = 0, y = 0;     // on the landscape, in scrolled content coordinates
  int price = 0;           // in coins
  std::string spriteType;  // "animation", "custom" or "" for a static sticker
  std::string useNowName;  // the coin shop's name when it differs from `name`
  double rotation = 0;     // of the silhouette
  const std::string& shopName() const { return useNowName.empty() ? name : useNowName; }
};

inline constexpr int kStickerCount = 22;
const std::array<StickerRecord, kStickerCount>& farm_stickers();

class FarmPuzzleScene;

// A sticker of any kind: its display object takes the taps; its silhouette pieces stand above it while it
// is still to buy.
class Sticker {
 public:
  Sticker(FarmPuzzleScene& scene, int index) : index(index), scene_(scene) {}
  virtual ~Sticker() = default;
  Sticker(const Sticker&) = delete;
  Sticker& operator=(const Sticker&) = delete;

  const StickerRecord& record() const { return farm_stickers()[index - 1]; }
  void setSilhouetteActive(bool flag);
  // Plays the sticker's animation and sound; enableTap comes back when the animation is done.
  virtual void activate() = 0;

  const int index;
  bool enableTap = false;
  engine::ObjectPtr object;  // the group or sprite that bounces and takes the taps
  std::vector<std::shared_ptr<engine::Image>> silhouettes;

 protected:
  FarmPuzzleScene& scene_;
};

class FarmPuzzleScene : public KitScene {
 public:
  static constexpr const char* kName = "scripts.other.FarmPuzzleScene";
  static constexpr double kLandscapeWidth = 1140;

  using KitScene::KitScene;
  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void onBackPressed() override;
  bool buttonListener(const ButtonEvent& event) override;
  void onPurchaseItem(int index) override;
  void gameOver() override;

  bool onStickerTap(Sticker& sticker);
  bool isUnlocked(int index) const;

  void createBackground();
  void createRandomLevel();
  std::unique_ptr<Sticker> createItem(int index);
  std::unique_ptr<Sticker> createStaticItem(int index, engine::Group& parent);
  std::unique_ptr<Sticker> createAnimationItem(int index, engine::Group& parent);
  std::unique_ptr<Sticker> createCustomeItem(int index, engine::Group& parent);
  std::unique_ptr<Sticker> createCowItem(int index, engine::Group& parent);
  std::unique_ptr<Sticker> createMillItem(int index, engine::Group& parent);
  void playSound(const std::string& name);
  void updateFrame();
  // Not used by the album itself: a swipe of 60 px or more pages the landscape by half.
  void onSwipe(const engine::TouchEvent& event);
  void itemsToFront();

  // Two bounces of the object, tagged with the scene's tag; then onComplete.
  void bounceTwice(const engine::ObjectPtr& object, std::function<void()> onComplete);
  // An image of the album's folder "images/scene_7/" in the scrolled content.
  std::shared_ptr<engine::Image> stickerImage(engine::Group& parent, const std::string& file, double x,
                                              double y);

  struct Cloud {
    std::shared_ptr<engine::Image> image;
    double speed = 0;  // px per second, signed by the visit's direction
  };

  std::shared_ptr<engine::ScrollView> bg;
  std::vector<Cloud> clouds;
  std::vector<std::unique_ptr<Sticker>> items;  // sticker n at n - 1

 private:
  engine::ListenerId frameListener_ = 0;
  std::optional<double> lastFrame_;
};

}  // namespace scripts::other
