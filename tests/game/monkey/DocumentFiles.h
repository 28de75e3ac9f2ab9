#pragma once
#include <filesystem>
#include <string>

namespace monkey {

// Every file the game keeps in the documents directory read back as its kind: the JSON tables (the
// profile, the session, the ad and service files), the rate dialog's records and the toolkit's log, whose
// every line is ended. The first that is torn or of no known kind (a temporary left behind among them),
// as "file: why"; "" when all are whole.
std::string damagedFile(const std::filesystem::path& documents);

}  // namespace monkey
