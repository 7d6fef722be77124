// A stand-in loader for the process tests. With QLX_LOADER_MARKER set it writes "started in <working
// folder>" to that file and ends; otherwise it sleeps until it is killed.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

int main() {
  if (const char* marker = std::getenv("QLX_LOADER_MARKER")) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    std::ofstream(marker) << "started in " << folder.string() << "\n";
    return 0;
  }
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
