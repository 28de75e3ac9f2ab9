// "orvanta-01.json", the player's profile, read by the toolkit's start-up into the game state, which is
// saved straight back; the saved profile must hold the coins the state read.
#include <cstdlib>

#include "FuzzRun.h"
#include "Targets.h"
#include "game/TrunelLib/Data.h"
#include "game/scripts/Global.h"

int fuzz::profile(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.write_document(TrunelLib::Data::kProfileFile, fuzz::input_text(data, size));
  auto& game = run.game();
  game.load_helper();
  const int coins = game.global.score;
  game.global.save();
  auto& engine = run.engine();
  const auto saved = TrunelLib::Data(engine.files(), engine.log(), engine.clock()).getUser();
  if (!saved || saved->value("M.score", -1) != coins) std::abort();
  return 0;
}
