/*
 * Gives graph tests a known config.xml, with window size and debug level chosen by the caller and
 * the other settings fixed; tests call it before creating the graph.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"

namespace qlx::test {

// Writes the test configuration into a storage folder below TMPDIR and points Core at it.
inline void WriteGraphConfig(const std::string& width = "1024", const std::string& height = "768",
                             const std::string& debuginfo = "1") {
  const std::filesystem::path folder =
      std::filesystem::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "storage";
  std::filesystem::create_directories(folder);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Core is pointed at the folder.
  std::ofstream(folder / "config.xml")
      << "<?xml version=\"1.0\"?>\n<config>\n<windowwidth>" << width << "</windowwidth>\n<windowheight>"
      << height << "</windowheight>\n<fullscreen>0</fullscreen>\n<maxfps>60</maxfps>\n<debuginfo>"
      << debuginfo
      << "</debuginfo>\n<resolutiondetected>1</resolutiondetected>\n<soundvolume>0.4</soundvolume>\n"
         "<musicvolume>0.3</musicvolume>\n</config>\n";
  Core::Instance().SetStorageFolder(Utf8ToWide(folder.string() + "/"));
}

}  // namespace qlx::test
