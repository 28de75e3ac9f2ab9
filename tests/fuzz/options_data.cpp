// "options.data", the rate dialog's record, read and written back as the dialog does.
#include <cstdlib>

#include "FuzzRun.h"
#include "Targets.h"
#include "game/shell/database.h"

int fuzz::options_data(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.write_document(shell::Database::kFile, fuzz::input_text(data, size));
  auto& engine = run.engine();
  shell::Database database(engine.files(), engine.log(), engine.clock());
  database.new_();
  const auto state = database.getRateDialog();
  database.setRateDialog(state.choice == 1 ? 2 : 1, state.date);
  // What was written is what the next start reads.
  const auto again = database.getRateDialog();
  if (again.choice != (state.choice == 1 ? 2 : 1) || again.date != state.date) std::abort();
  return 0;
}
