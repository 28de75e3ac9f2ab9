#include "engine/Log.h"

int main() {
  engine::Log log;
  log.print("plantivo");
  return 0;
}
