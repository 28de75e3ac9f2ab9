/*
 * Runs a scrolling column of cells from which pieces are dragged into slots. The direction of a
 * touch on a cell decides whether the column scrolls or a piece comes out; a locked cell opens the
 * coin shop instead. A released piece is tested against the drop rectangle of its item type, then
 * either fills that type's slot or vanishes in a puff while its cell grows back. slots_ holds the
 * piece in place for each type, and sortBouquet restacks and counts them for the progress.
 * createPositionDetectors has to run before any drop can succeed, because a type without a
 * rectangle refuses every piece.
 */
#include "game/scripts/DecorationMenu.h"

#include <cmath>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/TrunelLib/MathUtils.h"
#include "game/scripts/Global.h"

namespace scripts {

// Rows that were free or already unlocked when the cell was made have no lock picture, so this
// does nothing for them.
void DecorationCell::setLockActive(bool on) {
  if (lock) lock->isVisible = on;
}

// Takes the objects off the display but keeps the pointers; keep() later recognises the piece by
// its removed picture and drops it.
void DecorationPiece::remove() {
  for (const engine::ObjectPtr& obj : std::initializer_list<engine::ObjectPtr>{image, attachment, touchObj})
    if (obj) obj->removeSelf();
}

DecorationMenu::DecorationMenu(game::Game& game, Member member, std::vector<DecorationRow> rows)
    : game(game), member(std::move(member)), rows_(std::move(rows)) {}

DecorationMenu::~DecorationMenu() = default;

// Rows count from 1: row(1) is rows_[0], while row(0) and an index past the last row give null.
// makeCell, openCoinShop and makeItemSprite use the result untested, so they need a valid index.
const DecorationRow* DecorationMenu::row(int index) const {
  return index >= 1 && index <= static_cast<int>(rows_.size()) ? &rows_[index - 1] : nullptr;
}

bool DecorationMenu::allFree() const { return game.global.hasFeature("unlock-all"); }

// --- the menu ------------------------------------------------------------------------------------------

std::shared_ptr<TrunelLib::ScrollLayout> DecorationMenu::createMenu() {
  auto& helper = game.load_helper();
  menuBack = helper.GraphicsHelper.newImage(member.menuBackground);
  menuBack->name = "menuBack";
  parent().insert(menuBack);
  const engine::Point at = menuPosition();
  menuBack->x = at.x;
  menuBack->y = at.y;

  // The scroll area is derived from the background, so the background must be placed first.
  const engine::Bounds area = scrollArea(*menuBack);
  TrunelLib::ScrollLayoutOptions options;
  options.col = 1;
  options.horizontalScrollDisabled = true;
  options.cellWidth = menuBack->width();
  options.cellHeight = kCellHeight;
  options.spaceV = member.gap;
  options.layout = "grid";
  options.hideScrollBar = true;
  menu = helper.WidgetHelper.newScrollLayout(area.xMin, area.yMin, area.width(), area.height(), options);
  menu->view->name = "menu";
  parent().insert(menu->view);
  for (int index = 1; index <= static_cast<int>(rows_.size()); ++index) menu->add(makeCell(index));

  // The showcase: the column rolls into view from its end to its start. The timers end with the
  // menu's view, so while they fire `menu` is that view's.
  auto& timers = game.engine.timers();
  auto firstScroll = [this] { menu->scrollToPosition(member.firstScrollY, member.firstScrollMs); };
  if (member.firstScrollDeferred)
    timers.performWithDelay(menu->view, 0, firstScroll);
  else
    firstScroll();
  timers.performWithDelay(menu->view, kShowcaseDelayMs, [this] { menu->scrollToPosition(0, kShowcaseMs); });
  helper.AudioUtils.playSound(game.global.soundPath("flower_items_slide"),
                              {.channel = TrunelLib::AudioUtils::SoundEfxChannel});
  return menu;
}

std::shared_ptr<DecorationCell> DecorationMenu::makeCell(int index) {
  const DecorationRow& r = *row(index);
  auto& graphics = game.load_helper().GraphicsHelper;
  auto cell = std::make_shared<DecorationCell>();
  cell->name = r.name;
  cell->index = index;
  // The cell shows the picture of the row's name; the dragged piece uses pieceName(), which may be
  // another file.
  cell->sprite = graphics.newImage(member.folder + r.name + ".png");
  cell->insert(cell->sprite);
  cell->itemSprite = member.folder + r.pieceName() + ".png";
  // Without a host nothing counts as unlocked, so every row with a price gets a lock.
  if (r.price != 0 && !(host() && host()->unlockedItems.contains(index))) {
    cell->lock = graphics.newImage("images/UI/lock.png");
    cell->lock->name = "lock";
    cell->lock->x = DecorationCell::kLockX;
    cell->lock->y = DecorationCell::kLockY;
    cell->insert(cell->lock);
    // The lock picture is made even when it starts hidden. With unlock-all it is hidden in every
    // case; otherwise it shows, unless locksFollowRows is set and the row itself is not locked.
    cell->setLockActive(!allFree() && (!member.locksFollowRows || r.locked));
  }
  // The cell lives in the scroll view; the menu outlives every cell.
  DecorationCell* raw = cell.get();
  cell->addTouchListener([this, raw](const engine::TouchEvent& event) { return onTouchItem(*raw, event); });
  cell->addTapListener([this, raw](const engine::TapEvent&) { return onTapItem(*raw); });
  return cell;
}

std::shared_ptr<DecorationCell> DecorationMenu::cell(int index) const {
  if (!menu) return nullptr;
  for (const auto& obj : menu->data)
    if (auto c = std::dynamic_pointer_cast<DecorationCell>(obj); c && c->index == index && !c->removed())
      return c;
  return nullptr;
}

// --- the gesture ----------------------------------------------------------------------------------------

bool DecorationMenu::onTouchItem(DecorationCell& cell, const engine::TouchEvent& event) {
  auto& input = game.engine.input();
  switch (event.phase) {
    case engine::TouchPhase::Began:
      // The touch stays with this cell until it scrolls the column or takes a piece out.
      cell.shopTouch_.reset();
      input.setFocus(&cell, event.id);
      return true;
    case engine::TouchPhase::Moved: {
      // Once a piece is out, or this touch has opened the shop, further moves are swallowed;
      // otherwise each one would take out another piece or open the shop again.
      if (cell.behavior || cell.shopTouch_ == event.id) return true;
      const double dx = event.x - event.xStart, dy = event.y - event.yStart;
      // Vertical travel is tested first, so a diagonal drag past the limit both ways scrolls the
      // column. Below the limit both ways nothing is decided and the next move is judged afresh
      // from the touch's start.
      if (std::abs(dy) > kDecisionPx)
        behaviorDecided(cell, false, event);
      else if (std::abs(dx) > kDecisionPx && std::abs(dy) < kDecisionPx)
        behaviorDecided(cell, true, event);
      return true;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // By now the touch may belong to the scroll view or to the piece's picture, so focus is
      // released only if the cell still has it.
      if (input.focus(event.id) == &cell) input.setFocus(nullptr, event.id);
      return true;
  }
  return true;
}

bool DecorationMenu::onTapItem(DecorationCell& cell) {
  // The tap that ends a touch which has already opened the shop opens it no second time.
  if (cell.lockVisible() && !cell.shopTouch_) openCoinShop(cell);
  cell.shopTouch_.reset();
  return true;
}

// Carries out the decision: item false scrolls, item true takes a piece out or opens the shop.
// True comes back only when a piece was made.
bool DecorationMenu::behaviorDecided(DecorationCell& cell, bool item, const engine::TouchEvent& event) {
  if (!item) {
    if (menu) menu->takeFocus(event);
    return false;
  }
  if (cell.lockVisible()) {
    // Recorded before the shop opens, so that the remaining moves and the closing tap of this
    // touch are ignored.
    cell.shopTouch_ = event.id;
    openCoinShop(cell);
    return false;
  }
  cell.behavior = true;
  // makeItemSprite reads this id to move the focus to the new picture, so it must be set before
  // that call.
  decidingTouch_ = event.id;
  // For a touch that began at x 100 and was decided at 112, the piece appears at 112 and its drag
  // start moves back by the 12 units already travelled.
  const auto piece = makeItemSprite(cell.index, event.x, event.y);
  // The drag counts the finger's travel from where the touch began, which was before the piece came out:
  // the piece keeps the offset to the finger it was taken with, so it stays under the finger.
  if (auto& drag = *piece->tool->treeObj; drag.xStart && drag.yStart) {
    *drag.xStart -= event.x - event.xStart;
    *drag.yStart -= event.y - event.yStart;
  }
  // The piece refers to its cell weakly: it can bring the cell back through reset but does not
  // keep it alive.
  piece->itemGroup = std::static_pointer_cast<DecorationCell>(cell.ptr());
  cell.sprite->isVisible = false;
  return true;
}

void DecorationMenu::openCoinShop(const DecorationCell& cell) {
  // Once Done is pressed the decorating is over: a piece bought now could never be used.
  if (auto* h = host(); h && h->scene.doneButton && h->scene.doneButton->clicked) return;
  const DecorationRow& r = *row(cell.index);
  const nlohmann::json item = {{"price", r.price}, {"index", cell.index}, {"name", r.pieceName()}};
  game.engine.scenes().showOverlay(kCoinShop, {.params = {{"useNowItem", item}}, .isModal = true});
}

// Makes the cell usable again after its piece was slotted or lost: clearing behavior lets a new
// drag begin, and the picture grows from a hundredth of its size to full.
void DecorationMenu::reset(DecorationCell& cell) {
  cell.behavior = false;
  cell.sprite->isVisible = true;
  cell.sprite->xScale = cell.sprite->yScale = 0.01;
  game.engine.tweens().to(cell.sprite, {.xScale = 1, .yScale = 1}, {.time = kRegrowMs, .tag = member.tag});
}

// --- pieces ---------------------------------------------------------------------------------------------

std::shared_ptr<DecorationPiece> DecorationMenu::makeItemSprite(int index, double x, double y) {
  const DecorationRow& r = *row(index);
  auto picture = game.load_helper().GraphicsHelper.newImage(member.folder + r.pieceName() + ".png");
  picture->name = r.pieceName();
  parent().insert(picture);
  picture->x = x;
  picture->y = y;
  // The focus passes from the cell to the picture in mid-touch, so the same finger goes on
  // dragging without being lifted.
  game.engine.input().setFocus(picture.get(), decidingTouch_);
  auto piece = makeTool(picture);
  piece->tool->returnX = x;
  piece->tool->returnY = y;
  piece->itemType = r.itemType;
  piece->index = index;
  // The touch began on the cell, so the tool is told of it by hand; this also brings the piece to
  // the front.
  piece->tool->onTouched(x, y);
  return piece;
}

// grip is an optional separate touch area that followPiece keeps on the picture; without an
// offsetX the member's own offset applies.
std::shared_ptr<DecorationPiece> DecorationMenu::makeTool(const std::shared_ptr<engine::Image>& picture,
                                                          const std::shared_ptr<engine::Rect>& grip,
                                                          std::optional<double> offsetX) {
  auto piece = std::make_shared<DecorationPiece>();
  piece->image = picture;
  piece->touchObj = grip;
  piece->tool = Tool::new_(game.engine, picture, grip);
  piece->tool->offsetX = offsetX.value_or(member.pieceOffsetX);
  piece->tool->offsetY = member.pieceOffsetY;
  // The menu object lives as long as the run; the tool and its hooks belong to the piece alone.
  DecorationPiece* p = piece.get();
  piece->tool->onTouched = [this, p](double x, double y) { onPieceTouched(*p, x, y); };
  piece->tool->onMoved = [this, p](double, double, double, double) { followPiece(*p); };
  // The release hook passes a shared pointer because makeBouquet may store the piece in slots_;
  // the other hooks only need it during the call.
  piece->tool->onReleased = [this, p](double x, double y) { onPieceReleased(p->shared_from_this(), x, y); };
  keep(piece);
  return piece;
}

// pieces_ keeps each piece, and with it its tool and hooks, alive while its picture is on display.
// Pieces whose picture is gone are dropped only when the next one is added.
void DecorationMenu::keep(const std::shared_ptr<DecorationPiece>& piece) {
  std::erase_if(pieces_, [](const auto& p) { return !p->image || p->image->removed(); });
  pieces_.push_back(piece);
}

void DecorationMenu::onPieceTouched(DecorationPiece& piece, double x, double y) {
  // The tool's own handling runs first, then the stacking from bottom to top: attachment, picture,
  // controls.
  piece.tool->superOnTouched(x, y);
  if (piece.attachment) piece.attachment->toFront();
  piece.image->toFront();
  uiToFront();
  followPiece(piece);
}

void DecorationMenu::followPiece(DecorationPiece& piece) {
  if (piece.attachment) {
    piece.attachment->x = piece.image->x + piece.dx;
    piece.attachment->y = piece.image->y + piece.dy;
  }
  if (piece.touchObj) {
    piece.touchObj->x = piece.image->x;
    piece.touchObj->y = piece.image->y;
  }
}

void DecorationMenu::onPieceReleased(const std::shared_ptr<DecorationPiece>& piece, double x, double y) {
  if (checkPosition(*piece)) {
    makeBouquet(piece->itemType, piece);
    // makeBouquet has just moved the picture to its slot, so the attachment and the grip must be
    // brought after it.
    followPiece(*piece);
    // Only the first placing regrows the cell, which then offers another piece; moving a placed
    // piece about leaves the cell alone.
    if (!piece->placed) {
      if (const auto c = piece->itemGroup.lock()) reset(*c);
      piece->placed = true;
    }
    return;
  }
  auto& helper = game.load_helper();
  helper.AudioUtils.playSound(game.global.soundPath("scare_clothes_fly"));
  // A placed piece dropped outside gives up its slot, but only if the slot still holds this piece
  // and not a successor.
  if (piece->placed) {
    if (auto it = slots_.find(piece->itemType); it != slots_.end() && it->second == piece) slots_.erase(it);
  }
  // Runs after the erase so that the count and the progress no longer include the piece.
  sortBouquet();
  piece->tool->superOnReleased(x, y);
  // The objects are made nearly invisible instead of being removed, because the timer below is
  // tied to the picture and would end with it.
  for (const engine::ObjectPtr& obj :
       std::initializer_list<engine::ObjectPtr>{piece->image, piece->attachment, piece->touchObj})
    if (obj) obj->alpha = 0.001;
  // Raised in this order, the piece lies under the menu, with the puff above the menu and the
  // controls on top.
  piece->image->toFront();
  if (menuBack) menuBack->toFront();
  if (menu) menu->view->toFront();
  playCloudEx(x, y);
  uiToFront();
  // A piece that was never placed still has its cell hidden, so the cell returns after a delay; a
  // placed piece's cell came back earlier.
  if (!piece->placed) {
    const std::weak_ptr<DecorationPiece> weak = piece;
    // Ends with the piece's picture, should it go first.
    game.engine.timers().performWithDelay(piece->image, kFreshReturnMs, [this, weak] {
      const auto p = weak.lock();
      if (!p) return;
      if (const auto c = p->itemGroup.lock()) reset(*c);
      p->image->isVisible = false;
    });
  }
  // The piece is on its way out and must not be picked up again.
  piece->tool->treeObj->disableTouch();
}

// --- slots ----------------------------------------------------------------------------------------------

void DecorationMenu::makeBouquet(const std::string& slotType, const std::shared_ptr<DecorationPiece>& piece) {
  auto& slot = slots_[slotType];
  // Each type has one slot, so a newcomer removes the piece already there. The same piece dropped
  // inside its rectangle again is kept and only snapped back.
  if (slot && slot != piece) slot->remove();
  const engine::Point at = slotPosition(*piece);
  piece->image->x = at.x;
  piece->image->y = at.y;
  slot = piece;
  game.load_helper().AudioUtils.playSound(game.global.soundPath(member.slotSound));
  onSlotted(*piece);
  sortBouquet();
}

// Raises the slotted pieces in restackOrder, so later types lie over earlier ones. A type missing
// from that list is neither raised nor counted. afterRestack still sees the old placedCount;
// updateProgress sees the new one.
void DecorationMenu::sortBouquet() {
  int count = 0;
  for (const std::string& type : member.restackOrder) {
    const auto it = slots_.find(type);
    if (it == slots_.end() || !it->second) continue;
    it->second->image->toFront();
    onRestacked(*it->second);
    ++count;
  }
  afterRestack();
  placedCount = count;
  updateProgress();
}

bool DecorationMenu::checkPosition(const DecorationPiece& piece) const {
  const auto it = positionDetectors.find(piece.itemType);
  if (it == positionDetectors.end()) return false;
  const DropRect& r = it->second;
  // A drop rectangle is stored by its centre while the test wants a corner: centre 200 and width
  // 60 give a left edge of 170. The picture's position counts, not the finger's.
  return TrunelLib::MathUtils::pointInRect(piece.image->x, piece.image->y, r.x - r.width / 2,
                                           r.y - r.height / 2, r.width, r.height);
}

void DecorationMenu::createPositionDetectors() {
  // Cleared first so that a type absent from the new set keeps no old rectangle.
  positionDetectors.clear();
  for (auto& [type, rect] : dropRects()) positionDetectors[type] = rect;
}

// --- the puff, the unlock, the rest ---------------------------------------------------------------------

void DecorationMenu::playCloudEx(double x, double y) {
  static constexpr struct {
    int picture;
    double delay;
  } kPuffs[] = {{1, 0}, {2, 100}, {2, 150}, {3, 200}, {3, 250}};
  // Five clouds start up to 250 ms apart, each shifted by at most 10 units either way, and fade
  // for 400 ms, so the puff is over after 650 ms.
  auto& engine = game.engine;
  auto& graphics = game.load_helper().GraphicsHelper;
  std::uniform_int_distribution<int> jitter(-10, 10);
  for (const auto& puff : kPuffs) {
    auto cloud = graphics.newImage("images/scene_4_2/ex_0" + std::to_string(puff.picture) + ".png");
    cloud->name = "puff";
    parent().insert(cloud);
    cloud->x = x + jitter(engine.random());
    cloud->y = y + jitter(engine.random());
    engine.tweens().to(cloud, {.alpha = 0.01}, {.time = 400, .delay = puff.delay, .tag = member.tag});
  }
}

// Records the unlock in the row and in the host's set, so a cell built later has no lock, then
// hides the lock of a cell already on show. An index outside the rows is ignored, and afterUnlock
// runs even when no cell exists.
void DecorationMenu::onPurchaseItem(int index) {
  if (index < 1 || index > static_cast<int>(rows_.size())) return;
  rows_[index - 1].locked = false;
  if (auto* h = host()) h->unlockedItems.insert(index);
  if (const auto c = cell(index)) c->setLockActive(false);
  afterUnlock();
}

void DecorationMenu::placeFlower(const std::shared_ptr<engine::Image>& picture, engine::Point at) {
  picture->x = at.x;
  picture->y = at.y;
  flower = picture;
}

void DecorationMenu::uiToFront() {
  if (auto* h = host()) Common::uiToFront(h->scene);
}

// Ends whatever runs under the member's tag, which includes the cells' regrowth and the fading
// puffs.
void DecorationMenu::cancelTweens() { game.engine.tweens().cancel(member.tag); }

// Lets go of the references without taking anything off the display. The rows keep their unlocked
// state, and createPositionDetectors must run again before a piece can be slotted.
void DecorationMenu::resetState() {
  pieces_.clear();
  slots_.clear();
  positionDetectors.clear();
  menu.reset();
  menuBack.reset();
  flower.reset();
  placedCount = 0;
}

}  // namespace scripts
