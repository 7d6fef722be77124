/*
 * Runs each input through RunGuiText with one locale manager that is built on first use and shared
 * by all later inputs.
 */
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/scene/text/Font.h"
#include "tests/fuzz/GuiTextFuzzBody.h"

namespace {

// A locale manager over the fuzz language file, read from a scratch folder; the configuration is
// saved there too.
const qlx::LocaleManager& FuzzLocale() {
  static std::unique_ptr<qlx::LocaleManager> manager = [] {
    qlx::Font::Load(0, "/sample/font/block8x16.xml");
    namespace fs = std::filesystem;
    const fs::path source = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / "qlx-gui-text-fuzz";
    fs::create_directories(folder / "data" / "language");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // manager is created.
    std::ofstream(folder / "data" / "language" / "english-1252.xml") << qlx::fuzz::GuiTextFuzzLanguage();
    qlx::Core::Instance().SetStorageFolder(qlx::Utf8ToWide(folder.string() + "/"));
    // Relative paths opened during construction resolve against the scratch folder; the former
    // working folder is restored right after, so later relative paths are unaffected.
    fs::current_path(folder);
    auto created = std::make_unique<qlx::LocaleManager>();
    fs::current_path(source);
    return created;
  }();
  return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qlx::fuzz::RunGuiText(data, size, FuzzLocale());
  return 0;
}
