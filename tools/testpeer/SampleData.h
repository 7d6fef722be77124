#pragma once

#include <string>
#include <vector>

namespace qlx::testpeer {

// The sample data that the lobby and battle scenarios build their records from, in "data/" below the
// working folder: loads the item prototypes, the locations and the map settings, and names those that came
// out empty, in that order (empty: everything is there).
std::vector<std::string> MissingSampleData();

// The folder the data is read from, made absolute for a message.
std::string SampleDataFolder();

}  // namespace qlx::testpeer
