// The pipe puzzle that mends the greenhouse's irrigation: a modal overlay with a board of pipe
// silhouettes and a menu of pieces. Every piece is dragged onto a silhouette of its own type and the
// valve onto the valve cell; once all are placed the irrigation is mended, the greenhouse is told and the
// overlay closes. Each opening shows one of the five boards at random.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/scripts/Common.h"
#include "game/scripts/green-house/Levels.h"

namespace scripts::green_house {

// A piece waiting in the menu or dragged: a pipe of type 1..4 or the valve (5).
struct PipePiece {
  static constexpr double kOffsetY = -50;  // a dragged piece rides above the finger
  std::shared_ptr<engine::Image> image;
  int typeIndex = 0;
  double xStart = 0, yStart = 0;  // its menu point
  bool turned = false;            // turned to a cell's rotation while dragged
};

class NewIrrigationScene : public KitScene {
 public:
  static constexpr const char* kName = "scripts.green-house.NewIrrigationScene";
  static constexpr const char* kGreenhouse = "scripts.green-house.PlantScene-02";
  static constexpr double kCloseMs = 1000;
  using KitScene::KitScene;
  using SceneBase::update;

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;

  bool onScreenTouch(const engine::TouchEvent& event);
  // The first menu piece, in menu order, whose pick rectangle holds the point.
  std::shared_ptr<PipePiece> trySelectPipe(double x, double y) const;
  // Places the piece on the cell when it is free and of the piece's type.
  void update(PipePiece& piece, int column, int row);
  void gameOver() override;
  bool buttonListener(const ButtonEvent& event) override;
  void onBackPressed() override;

  // Images by type: the pieces' file numbers differ from the types.
  static std::string pipeImage(int type);
  static std::string silhouetteImage(int type);
  // The pick rectangle of a menu piece of that type around its point (x, y), edges included.
  static bool picks(int type, double px, double py, double x, double y);
  bool fits(const PipePiece& piece, const Levels::CellPos& cell) const;

  int levelIndex = 0;  // 1..5
  const Levels::Level* levelData = nullptr;
  std::vector<std::shared_ptr<engine::Image>> slots;
  std::vector<std::shared_ptr<PipePiece>> tools;
  std::array<std::array<bool, Levels::kColumns>, Levels::kRows> pipePlaced{};
  bool valvePlaced = false;
  int planted = 0;
  std::shared_ptr<PipePiece> currentPipe;
  std::shared_ptr<engine::Image> valve;  // the first valve image placed on the board
  std::shared_ptr<KitButton> exitButton;
  std::shared_ptr<engine::Rect> screen;  // takes every touch of the overlay

 private:
  void loadRandomLevel();
  void createDesign();
  void createMenu();
  void drag(PipePiece& piece, double x, double y);
  void releasePiece(PipePiece& piece);
  std::shared_ptr<engine::Image> image(const std::string& path, double x, double y, double rotation = 0);
};

}  // namespace scripts::green_house
