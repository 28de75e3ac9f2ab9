/*
 * Runs the pipe puzzle from a random board to its close. Creation draws one silhouette for each
 * wanted placement and puts one matching piece in the menu, and the number of silhouettes is the
 * number of placements that wins. The dimmed screen takes the touches: a press picks a piece, a
 * move drags and turns it, and a release sends it back to the menu and, on a free matching cell,
 * puts a fixed picture on the board instead. The last placement sets the global flag, tells the
 * greenhouse scene and starts the timer that hides the overlay.
 */
#include "game/scripts/green-house/NewIrrigationScene.h"

#include <algorithm>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/scripts/effects/Presets.h"
#include "game/scripts/green-house/PlantScene02.h"
#include "game/shell/utils.h"

namespace scripts::green_house {

namespace {

// Type -> file number: the elbow is drawn as pipe 4, the cross 2, the straight 1, the tee 3, the valve 5.
constexpr int kImageNumber[] = {0, 4, 2, 1, 3, 5};

// Left and top are offsets from the piece's menu point, not screen positions.
struct PickRect {
  double left, top, width, height;
};
// Indexed by piece type; the first entry only fills the unused type 0.
constexpr PickRect kPick[] = {
    {0, 0, 0, 0},       {-28, -12, 56, 40}, {-28, -28, 56, 56},
    {-28, -11, 56, 22}, {-28, -12, 56, 40}, {-17, -17, 34, 34},
};

}  // namespace

// The type indexes the table unchecked, so it must be 0 to 5. An elbow, type 1, gives pipe_4.png.
std::string NewIrrigationScene::pipeImage(int type) {
  return "images/scene_5_2/new/pipe_" + std::to_string(kImageNumber[type]) + ".png";
}

std::string NewIrrigationScene::silhouetteImage(int type) {
  return "images/scene_5_2/new/silh_pipe_" + std::to_string(kImageNumber[type]) + ".png";
}

// A valve waiting at (436, 136) is picked for x from 419 to 453 and y from 119 to 153. A type
// outside 1 to 5 is never picked, which also keeps the table index in range.
bool NewIrrigationScene::picks(int type, double px, double py, double x, double y) {
  if (type < 1 || type > Levels::kValve) return false;
  const auto& r = kPick[type];
  return x >= px + r.left && x <= px + r.left + r.width && y >= py + r.top && y <= py + r.top + r.height;
}

std::shared_ptr<engine::Image> NewIrrigationScene::image(const std::string& path, double x, double y,
                                                         double rotation) {
  auto picture = engine().stage().newImage(view.get(), path);
  picture->x = x;
  picture->y = y;
  picture->rotation = rotation;
  return picture;
}

// --- create ---------------------------------------------------------------------------------------------

void NewIrrigationScene::create(const engine::SceneEvent&) {
  const auto& g = game.load_helper().geometry;
  screen = game.load_helper().GraphicsHelper.newDimLayer(0.5);
  view->insert(screen);
  screen->name = "puzzle_screen";
  screen->addTouchListener([this](const engine::TouchEvent& e) { return onScreenTouch(e); });
  auto board = image("images/scene_5_2/bg.png", g.centerX, 60);
  board->anchorY = 0;
  board->name = "board";
  // The level has to be chosen first, since the board and the menu are both built from levelData.
  loadRandomLevel();
  createDesign();
  createMenu();
  exitButton = Common::createButton(*this, "images/UI/button_exit.png", "exit", 438, 89);
  // The counters and flags start from zero so that nothing placed on an earlier board counts on
  // this one.
  planted = 0;
  pipePlaced = {};
  valvePlaced = false;
  valve.reset();
  currentPipe.reset();
}

// The range 1 to 5 has to match the size of Levels::levels, as the index into it is not checked.
void NewIrrigationScene::loadRandomLevel() {
  levelIndex = std::uniform_int_distribution<int>(1, 5)(engine().random());
  levelData = &Levels::levels[static_cast<std::size_t>(levelIndex - 1)];
  engine().log().print("pipe puzzle: level " + std::to_string(levelIndex));
}

// The valve's silhouette must be added last: update() takes slots.back() for it, and compares the
// size of slots with the number of pieces placed.
void NewIrrigationScene::createDesign() {
  slots.clear();
  const auto& level = *levelData;
  for (int row = 1; row <= Levels::kRows; ++row)
    for (int column = 1; column <= Levels::kColumns; ++column) {
      const auto& cell = level.at(column, row);
      if (cell.type == Levels::kNone) continue;
      const auto p = Levels::grid2content(column, row);
      slots.push_back(image(silhouetteImage(cell.type), p.x, p.y, cell.rotation));
      slots.back()->name = "silhouette";
    }
  const auto p = Levels::grid2content(level.valve.x, level.valve.y);
  slots.push_back(image(silhouetteImage(Levels::kValve), p.x, p.y));
  slots.back()->name = "valve_silhouette";
}

void NewIrrigationScene::createMenu() {
  image("images/scene_5_2/navigator_menu.png", 415, 208)->name = "menu";
  tools.clear();
  const auto& level = *levelData;
  const auto& points = level.menuPoints();
  // Pieces of one type share a single menu point and lie stacked there. The point is kept in the
  // piece because picking tests it and a released piece slides back to it.
  const auto addPiece = [this, &points](int type) {
    auto piece = std::make_shared<PipePiece>();
    piece->typeIndex = type;
    piece->xStart = points[static_cast<std::size_t>(type)].x;
    piece->yStart = points[static_cast<std::size_t>(type)].y;
    piece->image = image(pipeImage(type), piece->xStart, piece->yStart);
    piece->image->name = type == Levels::kValve ? "valve_piece" : "pipe_piece";
    tools.push_back(std::move(piece));
  };
  for (int row = 1; row <= Levels::kRows; ++row)
    for (int column = 1; column <= Levels::kColumns; ++column)
      if (const int type = level.at(column, row).type; type != Levels::kNone) addPiece(type);
  addPiece(Levels::kValve);
}

// --- the scene's phases ---------------------------------------------------------------------------------

void NewIrrigationScene::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) {
    // The greenhouse below already runs the stars; a second creation would leave its group behind.
    if (auto* stars = game.particle_presets().find(effects::kStarEffect); stars && !stars->Group)
      Common::loadStarEffect(game);
    currentPipe.reset();
    return;
  }
  game.utils.logScreen(engine().scenes().getSceneName("current"));
  // Back and exit work only once the overlay is fully shown; before that onBackPressed() ignores
  // them.
  backReady = true;
}

void NewIrrigationScene::hide(const engine::SceneEvent& event) {
  // Everything is let go as the overlay starts to leave, so no tween, touch focus or dragged piece
  // outlives it.
  if (event.phase != engine::ScenePhase::Will) return;
  backReady = false;
  releaseRes();
  engine().tweens().cancel(tag());
  engine().input().setFocus(nullptr);
  currentPipe.reset();
}

// --- touches --------------------------------------------------------------------------------------------

std::shared_ptr<PipePiece> NewIrrigationScene::trySelectPipe(double x, double y) const {
  // The test uses the menu point and not the picture's present place, so a piece still sliding
  // home can be caught at its menu point.
  for (const auto& piece : tools)
    if (picks(piece->typeIndex, piece->xStart, piece->yStart, x, y)) return piece;
  return nullptr;
}

bool NewIrrigationScene::onScreenTouch(const engine::TouchEvent& e) {
  switch (e.phase) {
    case engine::TouchPhase::Began:
      // Focus is tied to this touch's id, and the end of the same touch gives it back.
      engine().input().setFocus(screen.get(), e.id);
      currentPipe = trySelectPipe(e.x, e.y);
      if (currentPipe) {
        // The piece may still be sliding home from an earlier release, and that tween would pull
        // it away from the finger.
        engine().tweens().cancel(currentPipe->image.get());
        currentPipe->image->x = e.x;
        currentPipe->image->y = e.y + PipePiece::kOffsetY;
        currentPipe->image->toFront();
        if (exitButton) exitButton->toFront();
        game.load_helper().AudioUtils.playSound(game.global.soundPath("snd_generic"));
      }
      break;
    case engine::TouchPhase::Moved:
      if (currentPipe) drag(*currentPipe, e.x, e.y);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      engine().input().setFocus(nullptr, e.id);
      // The local pointer keeps the piece alive through releasePiece(), because update() removes
      // it from tools while still working with a reference to it. A cancelled touch is handled
      // like a release and can place the piece too.
      if (const auto piece = std::move(currentPipe)) releasePiece(*piece);
      currentPipe.reset();
      break;
  }
  return true;
}

// Only place and type are compared; whether the cell is still free is for the caller to test. The
// grid check comes first because Level::at needs a valid cell.
bool NewIrrigationScene::fits(const PipePiece& piece, const Levels::CellPos& cell) const {
  if (!Levels::onGrid(cell)) return false;
  if (piece.typeIndex == Levels::kValve) return cell == levelData->valve;
  return levelData->at(cell.x, cell.y).type == piece.typeIndex;
}

void NewIrrigationScene::drag(PipePiece& piece, double x, double y) {
  piece.image->x = x;
  piece.image->y = y + PipePiece::kOffsetY;
  // Over a free cell it fits, the piece turns the way the cell wants it, and stays so until let go.
  const auto cell = Levels::content2gridLT(piece.image->x, piece.image->y);
  if (!fits(piece, cell)) return;
  // The valve has a flag of its own because it shares its cell with a pipe, and either may be
  // placed first.
  const bool free = piece.typeIndex == Levels::kValve ? !valvePlaced : !pipePlaced[cell.y - 1][cell.x - 1];
  if (!free) return;
  piece.image->rotation = levelData->at(cell.x, cell.y).rotation;
  piece.turned = true;
}

void NewIrrigationScene::releasePiece(PipePiece& piece) {
  auto& tweens = engine().tweens();
  const auto cell = Levels::content2gridLT(piece.image->x, piece.image->y);
  // The slide home starts whether or not the drop is right. On a good drop update() hides this
  // picture and draws a new one on the cell; on a wrong or taken cell the slide is all that
  // happens.
  tweens.to(piece.image, {.x = piece.xStart, .y = piece.yStart},
            {.time = 500, .easing = engine::easing::outCubic, .tag = tag()});
  if (piece.turned) tweens.to(piece.image, {.rotation = 0}, {.time = 100, .tag = tag()});
  piece.turned = false;
  if (fits(piece, cell)) update(piece, cell.x, cell.y);
}

// Column and row count from 1 and must already have passed fits(), as they index the arrays
// directly.
void NewIrrigationScene::update(PipePiece& piece, int column, int row) {
  const bool isValve = piece.typeIndex == Levels::kValve;
  bool& placed = isValve ? valvePlaced : pipePlaced[row - 1][column - 1];
  if (placed) return;
  placed = true;
  piece.image->isVisible = false;
  const auto p = Levels::grid2content(column, row);
  auto picture = image(pipeImage(piece.typeIndex), p.x, p.y, levelData->at(column, row).rotation);
  picture->name = isValve ? "placed_valve" : "placed_pipe";
  if (isValve && !valve) valve = picture;
  // The valve lies over the pipe of its cell, whichever came first; until it is set, its place (the last
  // slot) does.
  if (valve)
    valve->toFront();
  else if (!slots.empty())
    slots.back()->toFront();
  game.load_helper().AudioUtils.playSound(game.global.soundPath("irrig_pipe_snap"));
  ++planted;
  // Each silhouette stands for one placement, valve included, so the first board ends at 23.
  if (planted == static_cast<int>(slots.size())) {
    gameOver();
    return;
  }
  // The used piece leaves the menu list so that the next one of its type can be picked. After this
  // the reference is good only as long as the caller holds the piece.
  std::erase_if(tools, [&piece](const auto& t) { return t.get() == &piece; });
}

// --- the end --------------------------------------------------------------------------------------------

void NewIrrigationScene::gameOver() {
  game.global.irrigationFixed = true;
  const auto& g = game.load_helper().geometry;
  Common::createParticleEffects(*this, "PipeSuccess", g.centerX, g.centerY + 125, 500);
  game.load_helper().AudioUtils.playSound(game.global.soundPath("all_success_03"));
  // The cast gives null when the greenhouse scene is not there or is of another class; then only
  // the global flag records the repair.
  if (auto* greenhouse = dynamic_cast<PlantScene02*>(engine().scenes().getScene(kGreenhouse)))
    greenhouse->onIrrigationFixed();
  // The overlay stays up for kCloseMs, one second, so that the effect and sound come before it
  // closes.
  markRes(engine().timers().performWithDelay(view, kCloseMs, [this] { engine().scenes().hideOverlay(); }));
}

// An event without an action of its own falls back on the action stored in the pressed button.
// Exit then goes through onBackPressed() and shares its guard.
bool NewIrrigationScene::buttonListener(const ButtonEvent& event) {
  std::string action = event.action;
  if (action.empty())
    if (const auto* button = dynamic_cast<const KitButton*>(event.target)) action = button->action;
  if (action == "exit") onBackPressed();
  return true;
}

void NewIrrigationScene::onBackPressed() {
  if (!backReady) return;
  // Cleared before hiding, so a second press during the closing does not ask for it again.
  backReady = false;
  engine().scenes().hideOverlay();
}

}  // namespace scripts::green_house
