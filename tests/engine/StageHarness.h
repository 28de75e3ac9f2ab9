#pragma once
// A stage and input over temporary folders, without an engine: enough for display and input tests.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Errors.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Stage.h"
#include "support/TestPaths.h"

struct StageHarness {
  testing_support::TempDir docs, res;
  engine::Log log;
  std::vector<std::string> lines;
  engine::Files files{docs.path(), res.path(), log};
  engine::Screen screen;
  engine::Stage stage{files, screen, log};
  engine::Errors errors;
  engine::Input input{stage, errors};

  StageHarness() {
    log.setMuted(false);
    log.setTap([this](std::string_view l) { lines.emplace_back(l); });
  }

  // A file whose first 24 bytes are a PNG signature and an IHDR of the given size.
  void write_png(const std::string& rel, int w, int h) const {
    const auto path = res.path() / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    for (int v : {w, h}) {
      const unsigned char be[] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                  static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
      out.write(reinterpret_cast<const char*>(be), 4);
    }
  }

  void tap(double x, double y) {
    input.touch(engine::TouchPhase::Began, x, y);
    input.touch(engine::TouchPhase::Ended, x, y);
  }
};
