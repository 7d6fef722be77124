#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class ClientArguments;
class LauncherLogin;

// The steps of the client's start-up and shut-down that RunClient runs in order, each usable alone.
namespace startup {

inline constexpr char kMakerFolder[] = "Pelwin";
inline constexpr char kGameFolder[] = "Marlek";
inline constexpr char kInstanceLockName[] = "MarlekCore";
inline constexpr char kDefaultLoaderName[] = "marlek";
// Environment overrides for tests: the loader (an absolute path) and the address file's URL.
inline constexpr char kLoaderPathVariable[] = "QLX_LOADER_PATH";
inline constexpr char kAddressFileVariable[] = "QLX_ADDRESS_FILE_URL";
inline constexpr char kStyleRepository[] = "data/-gui/_repository.xml";

// Process-wide settings fixed before anything else, Core and its title "Marlek (build <stamp>)".
void SetProcessSettings();

// The per-user storage folder, stored in Core; empty when none can be used.
std::u16string ChooseStorage();
// "log.txt" becomes "log_old.txt"; the log's targets become the file "log.txt" (appended) and the debugger.
void RotateLog(const std::u16string& storage);
// The crash origin, the program's MD5 and the storage folder.
void LogStartLines(const std::u16string& exePath, const std::u16string& storage);

// The loader: $QLX_LOADER_PATH when it is absolute, else the built-in path (empty: none configured).
std::string LoaderPath();
// The loader's file name, "marlek" when no loader is configured.
std::u16string LoaderName(const std::string& loaderPath);
// Starts the loader through the game client and logs "Launching <name>. Return code: <result>".
void LaunchLoader();

// A frame cap of 0 or above 100 becomes 100; any other (also a negative one) stays.
int32_t ClampFrameCap(int32_t cap);
// Makes the configuration exist and clamps its frame cap.
void PrepareConfig();

// Attaches every ".paq" pack below the folder; logs each failure and "Packages loaded: <count>".
int32_t AttachPacks(const std::u16string& folder);

// The address file's URL: $QLX_ADDRESS_FILE_URL, else the built-in host and path.
std::string AddressFileUrl();
// The launcher modes' login: the authorization server from arguments 4 and 5 when they pass the address
// file's checks (a failing one is logged and counts as missing), else from the address file; the login data
// from the launcher's login, taken (and its argument wiped) when the arguments were split; a complete login
// starts at once. False when no server address can be found.
bool PrepareLogin(const ClientArguments& arguments, LauncherLogin& launcherLogin);

// Shut-down after the main loop: the game client's player state and the link cache, the sound manager, then
// the engine; "* Application Shutdown"; Core's exit code.
int32_t ShutDown();

}  // namespace startup

}  // namespace qlx
