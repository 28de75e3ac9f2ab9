/*
 * Runs the dress-up panel on top of the shared decoration menu. prepare builds a dimmed panel
 * around a bare figure, swaps the scene's buttons and replays the dressing remembered in
 * scarecrowItems; the overrides then tell the menu where pieces may drop, where they settle and
 * how they stack. useScarecrow moves the figure and its pieces out of the panel into the garden's
 * group and rewrites scarecrowItems. It has to run while the slots are still filled, before
 * cleanUp or destroy.
 */
#include "game/scripts/vegetable/ScarecrowView.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"

namespace scripts::vegetable {

namespace {

const TrunelLib::ScreenGeometry& geometry(game::Game& game) { return game.load_helper().geometry; }

DecorationMenu::Member scarecrowMember() {
  DecorationMenu::Member m;
  m.tag = ScarecrowView::kTag;
  m.folder = ScarecrowView::kFolder;
  // Bottom to top. useScarecrow walks the same list, so a type left out here would be neither
  // moved to the garden's figure nor recorded.
  m.restackOrder = {"cloth", "green", "paper", "bow", "butterfly"};
  m.menuBackground = "images/scene_2_2/menu.png";
  m.gap = 14;
  m.firstScrollY = -1030;
  m.firstScrollMs = 200;
  m.firstScrollDeferred = false;
  m.locksFollowRows = false;
  m.pieceOffsetX = 0;
  m.pieceOffsetY = -20;
  m.slotSound = "scare_clothes_change";
  return m;
}

// Shirts and jackets hang from their shoulders; the rest sit on their centre.
bool hangs(const std::string& itemType) { return itemType == "cloth" || itemType == "green"; }

// The slots, in panel coordinates.
constexpr engine::Point kBaseAt{135, 194};
// Cloth and green pieces have their anchor on the top edge, so this point is where their upper
// edge lies, not their middle.
constexpr engine::Point kShoulders{134, 127};
constexpr engine::Point kChest{153, 154};
constexpr engine::Point kHands{45, 147};
constexpr engine::Point kHead{132, 83};

}  // namespace

// Row order matters beyond the menu's look: scarecrowItems remembers pieces by row index, and
// kTwoPartItem picks out the gloves, twelfth counting from one. Moving a row means changing that
// constant too.
std::vector<DecorationRow> ScarecrowView::clothes() {
  auto row = [](const char* name, const char* type, int price) {
    DecorationRow r;
    r.name = name;
    r.itemType = type;
    r.price = price;
    return r;
  };
  auto withBack = [&](const char* name, int price, const char* back, double xOffset = 0, double yOffset = 0) {
    DecorationRow r = row(name, "green", price);
    r.attachment = std::string(kFolder) + back;
    r.xOffset = xOffset;
    r.yOffset = yOffset;
    return r;
  };
  auto shifted = [&](const char* name, int price, double xOffset, double yOffset) {
    DecorationRow r = row(name, "paper", price);
    r.xOffset = xOffset;
    r.yOffset = yOffset;
    return r;
  };
  // The one pair: the second glove is the attachment. With the slot at x 45, a dx of 178 puts it
  // at 223, so the two lie evenly about x 134, the shoulders' middle.
  DecorationRow gloves = row("menu_clothes_12", "bow", 5);
  gloves.attachment = std::string(kFolder) + "clothes_13.png";
  gloves.dx = 178;
  gloves.dy = -2;
  return {
      row("menu_clothes_1", "cloth", 0),
      row("menu_clothes_3", "cloth", 5),
      row("menu_clothes_4", "cloth", 0),
      row("menu_clothes_2", "cloth", 5),
      withBack("menu_clothes_6", 0, "clothes_6_back.png", 2, 0),
      withBack("menu_clothes_7", 5, "clothes_7_back.png"),
      withBack("menu_clothes_8", 0, "clothes_8_back.png"),
      withBack("menu_clothes_5", 5, "clothes_5_back.png", 2, -2),
      shifted("menu_clothes_10", 0, -12, 0),
      shifted("menu_clothes_11", 5, -18, -16),
      row("menu_clothes_9", "paper", 0),
      gloves,
      row("menu_clothes_14", "butterfly", 0),
      row("menu_clothes_16", "butterfly", 5),
      row("menu_clothes_17", "butterfly", 0),
      row("menu_clothes_15", "butterfly", 5),
  };
}

ScarecrowView::ScarecrowView(game::Game& game) : DecorationMenu(game, scarecrowMember(), clothes()) {}

// --- the panel -----------------------------------------------------------------------------------------

void ScarecrowView::prepare(const DecorationHost& host) {
  // Must come before the new host is stored, because destroy drops host_ and needs the old one to
  // restore that scene's buttons.
  destroy();
  host_.emplace(host);
  auto& scene = host.scene;
  auto& stage = game.engine.stage();
  auto& graphics = game.load_helper().GraphicsHelper;
  const auto& g = geometry(game);

  panel_ = stage.newGroup(scene.view.get());
  panel_->name = "scarecrowView";
  // Screen-wide and above the garden: no touch reaches what lies beneath.
  dim_ = stage.newRect(panel_.get(), g.centerX, g.centerY, g.screenW * 2, g.screenH * 2);
  dim_->name = "dim";
  dim_->setFillColor(0, 0, 0);
  dim_->alpha = 0.5;
  dim_->addTouchListener([](const engine::TouchEvent&) { return true; });
  dim_->addTapListener([](const engine::TapEvent&) { return true; });
  background_ = graphics.newImage("images/scene_2_2/scare_puzzle_bg.png");
  background_->name = "background";
  panel_->insert(background_);
  background_->x = g.centerX;
  background_->y = g.centerY + 28;

  slots_.clear();
  auto base = graphics.newImage(kBase);
  base->name = "base";
  panel_->insert(base);
  placeFlower(base, kBaseAt);

  createMenu();
  createPositionDetectors();

  // The garden's own bar, coins and buttons make way for the panel; cleanUp brings the coins and
  // home button back and hides Done again.
  if (scene.progress) scene.progress->hide();
  for (const auto& hidden :
       std::initializer_list<engine::ObjectPtr>{scene.coinUi, scene.homeButton, scene.exitPopButton})
    if (hidden) hidden->isVisible = false;
  if (scene.doneButton) {
    scene.doneButton->isVisible = true;
    scene.doneButton->clicked = false;
    scene.doneButton->x = kDoneX;
  }
  // cleanUp only hides the second bar, so one left by an earlier opening is removed here before
  // its successor is created.
  if (scene.progress2 && scene.progress2->group) scene.progress2->group->removeSelf();
  scene.progress2 = ProgressBar::create(scene, g, ProgressBar::kEmpty, g.left, g.bottom);
  uiToFront();
  placedCount = numPlaced = 0;

  makeInitialScarecrow();

  // Centred as a whole: the dim layer spans the panel, so its contents are drawn higher than their
  // panel coordinates, less half the ads offset.
  const double ads = game.global.adsOffset() / 2;
  // The dim layer is centred on the screen, so panel coordinates match the scene's except for the
  // lift: with no ads offset, the figure's base at y 194 shows at 164.
  panel_->anchorChildren = true;
  panel_->x = g.centerX;
  panel_->y = g.centerY - kPanelLift + ads;
  if (scene.doneButton) scene.doneButton->y = kDoneY + ads;

  auto& tweens = game.engine.tweens();
  // The second tween waits out the first, so the panel swells for 200 ms and settles for another
  // 200 ms.
  tweens.to(panel_, {.xScale = 1.05, .yScale = 1.05},
            {.time = 200, .easing = engine::easing::outBack, .tag = kTag});
  tweens.to(panel_, {.xScale = 1, .yScale = 1},
            {.time = 200, .delay = 200, .easing = engine::easing::outBack, .tag = kTag});
}

engine::Point ScarecrowView::menuPosition() const { return {324, geometry(game).centerY + 30}; }

// Subtracting the anchor's share of the size finds the picture's top left corner whatever its
// anchor; the area is 123 by 226 px, starting 4 px below the top edge.
engine::Bounds ScarecrowView::scrollArea(const engine::Image& background) const {
  const double left = background.x - background.width() * background.anchorX;
  const double top = background.y - background.height() * background.anchorY + 4;
  return {left, top, left + 123, top + 226};
}

// Areas follow the bare figure's size, so the figure has to be placed first; without it they have
// no height. Gloves get 40 px more width, and headwear an area 20 px higher, at y 174.
std::vector<std::pair<std::string, DropRect>> ScarecrowView::dropRects() const {
  const double w = flower ? flower->width() : 0, h = flower ? flower->height() : 0;
  const DropRect body{kBaseAt.x, kBaseAt.y, w, h};
  return {{"cloth", body},
          {"green", body},
          {"paper", body},
          {"bow", {kBaseAt.x, kBaseAt.y, w + 40, h}},
          {"butterfly", {kBaseAt.x, kBaseAt.y - 20, w, h}}};
}

// Only green and paper pieces use their row's offsets. For example, menu_clothes_11 with -18, -16
// settles at (135, 138). Cloth, like an unknown type, falls through to the shoulders.
engine::Point ScarecrowView::slotPosition(const DecorationPiece& piece) const {
  const std::string& type = piece.itemType;
  if (type == "green") return {kShoulders.x + piece.xOffset, kShoulders.y + piece.yOffset};
  if (type == "paper") return {kChest.x + piece.xOffset, kChest.y + piece.yOffset};
  if (type == "bow") return kHands;
  if (type == "butterfly") return kHead;
  return kShoulders;
}

// This sends the jacket's back beneath even the dim layer, which is why afterRestack has to push
// the background and dim layer down after it.
void ScarecrowView::onRestacked(DecorationPiece& piece) {
  if (piece.itemType == "green" && piece.attachment) piece.attachment->toBack();
}

void ScarecrowView::afterRestack() {
  // The jacket's back lies above the background and below everything else.
  if (background_) background_->toBack();
  // Last on purpose: sent back before the background, the dim layer would end up covering it.
  if (dim_) dim_->toBack();
}

// The coin display is hidden while the panel is open, but has to show the right sum once cleanUp
// reveals it.
void ScarecrowView::afterUnlock() {
  if (host_ && host_->scene.coinUi) host_->scene.coinUi->update();
}

// --- pieces --------------------------------------------------------------------------------------------

std::shared_ptr<DecorationPiece> ScarecrowView::makeItemSprite(int index, double x, double y) {
  // The row is used unchecked, so callers must pass an index that exists; makeInitialScarecrow
  // tests each one first.
  const DecorationRow& r = *row(index);
  auto& graphics = game.load_helper().GraphicsHelper;
  auto& input = game.engine.input();
  auto picture = graphics.newImage(kFolder + r.pieceName() + ".png");
  picture->name = r.pieceName();
  panel_->insert(picture);
  picture->x = x;
  picture->y = y;
  input.setFocus(picture.get(), decidingTouch_);
  std::shared_ptr<engine::Rect> grip;
  // The gloves have a gap between them, so a nearly invisible strip serves as their handle.
  // Anchored at 0.09 of 213 px, it reaches from about 19 px left of x to 194 px right of it, past
  // the second glove.
  if (index == kTwoPartItem) {
    grip = game.engine.stage().newRect(panel_.get(), x, y, kGripWidth, kGripHeight);
    grip->name = "grip";
    grip->alpha = 0.01;
    grip->anchorX = kGripAnchorX;
    input.setFocus(grip.get(), decidingTouch_);
  }
  auto piece = makeTool(picture, grip, index == kTwoPartItem ? kTwoPartOffsetX : 0);
  piece->itemType = r.itemType;
  piece->xOffset = r.xOffset;
  piece->yOffset = r.yOffset;
  // Set before the attachment is made, since that copies the anchor; otherwise a jacket's back
  // would hang at a different height from its front.
  if (hangs(r.itemType)) picture->anchorY = 0;
  if (!r.attachment.empty()) {
    piece->attachment = graphics.newImage(r.attachment);
    piece->attachment->name = picture->name + "_attachment";
    piece->attachment->anchorY = picture->anchorY;
    panel_->insert(piece->attachment);
    piece->attachment->x = x;
    piece->attachment->y = y;
    piece->dx = r.dx;
    piece->dy = r.dy;
  }
  piece->tool->returnX = x;
  piece->tool->returnY = y;
  // Starts the drag at once, as if the new piece had been touched at (x, y), which is also its
  // return point.
  piece->tool->onTouched(x, y);
  piece->index = index;
  return piece;
}

// Replays the saved dressing through the normal path: each piece is created on the figure's base
// point and released there at once, with no finger involved.
void ScarecrowView::makeInitialScarecrow() {
  numPlaced = 0;
  // A copy, so the loop stays valid even if the saved list changes during the drops.
  const std::vector<int> items = game.global.scarecrowItems;
  decidingTouch_ = 0;
  for (int index : items) {
    if (!row(index)) continue;
    const auto piece = makeItemSprite(index, kBaseAt.x, kBaseAt.y);
    piece->tool->onReleased(kBaseAt.x, kBaseAt.y);
  }
  numPlaced = static_cast<int>(items.size());
  // makeItemSprite gave each piece the touch focus; it is released here because no drag is under
  // way.
  game.engine.input().setFocus(nullptr);
}

void ScarecrowView::useScarecrow(Scarecrow& group) {
  auto& items = game.global.scarecrowItems;
  // The list is rebuilt from the slots below, so an undressed figure leaves it empty and the next
  // opening starts bare.
  items.clear();
  while (group.numChildren() > 0) group.child(group.numChildren() - 1)->removeSelf();
  auto slot = [this](const std::string& type) -> std::shared_ptr<DecorationPiece> {
    const auto it = slots_.find(type);
    return it != slots_.end() ? it->second : nullptr;
  };
  // Insertion order is drawing order: the jacket's back goes in first, then the figure, then the
  // clothes.
  if (const auto green = slot("green"); green && green->attachment) group.insert(green->attachment);
  if (flower) group.insert(flower);
  int count = 0;
  for (const std::string& type : member.restackOrder) {
    const auto piece = slot(type);
    if (!piece) continue;
    // Worn pieces must no longer be draggable once they stand in the garden.
    piece->tool->treeObj->disableTouch();
    group.insert(piece->image);
    if (type == "bow" && piece->attachment) group.insert(piece->attachment);
    items.push_back(piece->index);
    ++count;
  }
  // The children keep their panel coordinates, with the base at (135, 194). Anchoring the contents
  // by their bottom centre puts them on the group's own position; otherwise, at scale 0.38, they
  // would be drawn about 51 px right and 74 px down.
  group.anchorChildren = true;
  group.anchorX = 0.5;
  group.anchorY = 1;
  // From 1 on, the garden's frame update triples the crows' speed and hides each one once it has
  // flown out.
  group.numPlaced = count;
}

void ScarecrowView::resumeUi(bool flag) {
  if (!host_ || !host_->scene.doneButton) return;
  host_->scene.doneButton->isVisible = flag;
  host_->scene.doneButton->clicked = false;
}

// --- closing -------------------------------------------------------------------------------------------

void ScarecrowView::cleanUp() {
  // Leaves panel_ and host_ set, so isOpen stays true until destroy, which can still run this
  // again.
  cancelTweens();
  if (menu) menu->view->removeSelf();
  if (host_) {
    auto& scene = host_->scene;
    if (scene.coinUi) scene.coinUi->isVisible = true;
    if (scene.homeButton) scene.homeButton->isVisible = true;
    if (scene.doneButton) scene.doneButton->isVisible = false;
    if (scene.exitPopButton) {
      scene.exitPopButton->isVisible = false;
      scene.exitPopButton->toFront();
    }
    if (scene.progress2) scene.progress2->hide();
  }
  resetState();
  numPlaced = 0;
}

void ScarecrowView::destroy() {
  if (!panel_) return;
  cleanUp();
  panel_->removeSelf();
  panel_.reset();
  dim_.reset();
  background_.reset();
  host_.reset();
}

void ScarecrowView::gameOver() {
  if (!panel_) return;
  game.engine.timers().performWithDelay(panel_, kResultDelayMs, [this] {
    // The bar is emptied before cleanUp hides it; the panel group itself stays until destroy.
    if (host_ && host_->scene.progress2) host_->scene.progress2->init(ProgressBar::kEmpty);
    game.engine.scenes().showOverlay(kResultScene, {.params = {{"state", "win"}}, .isModal = true});
    cleanUp();
  });
}

}  // namespace scripts::vegetable
