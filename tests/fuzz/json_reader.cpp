// The depth-limited JSON reader every outside document goes through, and what the program does next
// with a document it took: copies it and writes it back out, which must read back as the same document.
#include <cstdlib>

#include "FuzzRun.h"
#include "Targets.h"
#include "engine/Json.h"

int fuzz::json_reader(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::input_text(data, size);
  const auto document = engine::parse_json(text);
  // A shallower limit refuses what the full one refuses, and reads the rest alike.
  const auto shallow = engine::parse_json(text, 4);
  if (shallow && (!document || *shallow != *document)) std::abort();
  if (!document) return 0;
  const nlohmann::json copy = *document;
  const auto again = engine::parse_json(copy.dump());
  if (!again || *again != *document) std::abort();
  return 0;
}
