/*
 * Fits the general decoration menu to the bouquet: it supplies the rows, the places and the drop
 * areas, while the inherited code runs the menu itself. Preparing binds the menu to the scene
 * through host_, sets the ordered flower's picture down and then builds the menu and its detectors
 * around it. From then on placedCount decides whether Done is visible. The end goes through a
 * short timer that opens the popup and cleans up.
 */
#include "game/scripts/flower-shop/FlowerBouquetView.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"

namespace scripts::flower_shop {

namespace {

DecorationMenu::Member bouquetMember() {
  DecorationMenu::Member m;
  m.tag = FlowerBouquetView::kTag;
  m.folder = FlowerBouquetView::kFolder;
  m.restackOrder = {"green", "paper", "bow", "butterfly"};
  m.menuBackground = "images/scene_4_2/navigator.png";
  m.gap = 4;
  m.firstScrollY = -1000;
  m.firstScrollMs = 0;
  m.firstScrollDeferred = true;
  m.locksFollowRows = true;
  m.pieceOffsetX = 0;
  m.pieceOffsetY = 0;
  m.slotSound = "flower_decoration";
  return m;
}

// Works out to (135, 181); the picture and the drop rectangles share this point, so they stay
// aligned if the anchor moves.
constexpr engine::Point kFlowerAt{FlowerBouquetView::kAnchor.x - 14, FlowerBouquetView::kAnchor.y - 44};

}  // namespace

std::vector<DecorationRow> FlowerBouquetView::decorations() {
  auto row = [](const char* name, const char* type, int price) {
    DecorationRow r;
    r.name = name;
    r.itemType = type;
    r.price = price;
    // A price is what locks a row: 5 coins makes it locked, 0 leaves it free from the start.
    r.locked = price != 0;
    return r;
  };
  return {
      row("menu_paper_decor_04", "paper", 0),
      row("menu_paper_decor_05", "paper", 5),
      row("menu_paper_decor_03", "paper", 0),
      row("menu_paper_decor_01", "paper", 5),
      row("menu_paper_decor_02", "paper", 0),
      row("menu_green_decor_01", "green", 5),
      row("menu_green_decor_03", "green", 0),
      row("menu_green_decor_02", "green", 5),
      row("menu_green_decor_04", "green", 0),
      row("menu_green_decor_05", "green", 5),
      row("menu_butterfly_02", "butterfly", 0),
      row("menu_butterfly_01", "butterfly", 5),
      row("menu_butterfly_03", "butterfly", 0),
      row("menu_butterfly_04", "butterfly", 5),
      row("menu_butterfly_05", "butterfly", 0),
      row("menu_bow_04", "bow", 5),
      row("menu_bow_02", "bow", 0),
      row("menu_bow_01", "bow", 5),
      row("menu_bow_03", "bow", 0),
      row("menu_bow_05", "bow", 5),
  };
}

std::string FlowerBouquetView::bouquetPicture(const std::string& item) {
  // Number 5 serves the orchid and any item not named below; a rose gives flowers_04.png.
  int number = 5;
  if (item == "rose") number = 4;
  if (item == "violet") number = 2;
  if (item == "daisy") number = 1;
  if (item == "tulips") number = 3;
  return std::string(kFolder) + "flowers_0" + std::to_string(number) + ".png";
}

FlowerBouquetView::FlowerBouquetView(game::Game& game)
    : DecorationMenu(game, bouquetMember(), decorations()) {}

// Reads host_ without a check, so it may be called only after prepare has filled it.
engine::Group& FlowerBouquetView::parent() const { return *host_->scene.view; }

void FlowerBouquetView::prepare(MiniGameScene& s) {
  // Comes first because parent() and host() depend on it; emplace also replaces the host left from
  // an earlier visit.
  host_.emplace(DecorationHost{s, s.unlockedItems});
  resetState();
  auto picture = game.load_helper().GraphicsHelper.newImage(bouquetPicture(s.item));
  picture->name = "bouquet";
  s.view->insert(picture);
  placeFlower(picture, kFlowerAt);
  createMenu();
  createPositionDetectors();
  if (s.progress) s.progress->hide();
  uiToFront();
  placedCount = 0;
}

engine::Point FlowerBouquetView::menuPosition() const { return {364, game.load_helper().geometry.centerY}; }

engine::Bounds FlowerBouquetView::scrollArea(const engine::Image& background) const {
  const auto& g = game.load_helper().geometry;
  const double ads = game.global.adsOffset();
  // The anchor is a fraction of the width: a background at x 364, 100 wide and anchored at 0.5,
  // would span 314 to 414.
  const double left = background.x - background.width() * background.anchorX;
  const double top = g.top + ads;
  // The ads offset cancels out at the bottom, which stays at g.top + g.screenH, so the banner only
  // shortens the area from above.
  return {left, top, left + background.width(), top + g.screenH - ads};
}

std::vector<std::pair<std::string, DropRect>> FlowerBouquetView::dropRects() const {
  // The whole bouquet accepts every slot type. Without a flower the rectangle has no size.
  const DropRect bouquet{kFlowerAt.x, kFlowerAt.y, flower ? flower->width() : 0,
                         flower ? flower->height() : 0};
  return {{"green", bouquet}, {"paper", bouquet}, {"bow", bouquet}, {"butterfly", bouquet}};
}

engine::Point FlowerBouquetView::slotPosition(const DecorationPiece& piece) const {
  const std::string& type = piece.itemType;
  // The bow lands low at (134, 270) and the butterfly at (179, 195); paper and green share (134,
  // 180).
  if (type == "bow") return {kAnchor.x - 15, kAnchor.y + 45};
  if (type == "butterfly") return {kAnchor.x + 30, kAnchor.y - 30};
  return {kAnchor.x - 15, kAnchor.y - 45};
}

void FlowerBouquetView::onSlotted(DecorationPiece& piece) {
  if (piece.itemType == "butterfly" && piece.image) piece.image->rotation = 30.0 * Common::randomSign(game);
}

void FlowerBouquetView::afterRestack() { uiToFront(); }

void FlowerBouquetView::updateProgress() {
  // Tested as a state, not an event, so Done hides again if the count falls back to zero.
  if (host_ && host_->scene.doneButton) host_->scene.doneButton->isVisible = placedCount >= 1;
}

void FlowerBouquetView::gameOver() {
  auto* s = scene;
  if (!s) return;
  // The scene pointer is copied into the timer, and the popup opens before cleanUp empties the
  // step.
  s->cutSceneTimer = s->timer(kPopupDelayMs, [this, s] {
    if (s->progress) s->progress->init(ProgressBar::kEmpty);
    s->openFinishedPopup();
    cleanUp();
  });
}

void FlowerBouquetView::cleanUp() {
  cancelTweens();
  if (host_ && host_->scene.progress) host_->scene.progress->init(ProgressBar::kEmpty);
  placedCount = 0;
}

}  // namespace scripts::flower_shop
