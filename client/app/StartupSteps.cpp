/*
 * Carries out the client's start-up and shut-down as free functions that keep no state of their
 * own and work on process-wide objects such as Core, the log holder, the configuration and the
 * game client. Paths and addresses come from an environment override first and from a built-in
 * value otherwise. A login needs a server address before anything else, so PrepareLogin settles
 * that and only then touches the login data. ShutDown depends on its order, because objects that
 * outlive the scene graph must let go of their content while it exists.
 */
#include "client/app/StartupSteps.h"

#include "client/app/BuildStamp.h"
#include "client/app/ClientArguments.h"
#include "client/net/AuthServerAddress.h"
#include "client/net/AutorizationClient.h"
#include "client/net/FramingParams.h"
#include "client/net/GameClient.h"
#include "client/net/LauncherLogin.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/EnumFiles.h"
#include "engine/core/files/Md5.h"
#include "engine/core/files/Paths.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/LogTargetDebug.h"
#include "engine/core/log/LogTargetFile.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/system/Config.h"
#include "engine/core/system/StorageFolder.h"
#include "engine/core/system/builtin_settings.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/DisplayMode.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/window/ScreenResolution.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/render/QlxTexture.h"
#include "platform/Environment.h"

namespace qlx::startup {

void SetProcessSettings() {
  SetMaxDatagramSize(100000);
  ShortStringsSwitch = true;
  QlxTexture::SetUnloadEnabled(true);
  ScreenResolution::SetBounds({1024, 2560, 600, 1600});
  SceneGraph::SetPauseSystemTimerOnFocusLoss(false);
  Core::Instance().SetTitle("Marlek (build " + BuildStamp() + ")");
}

std::u16string ChooseStorage() {
  std::u16string storage = StoragePath(kMakerFolder, kGameFolder);
  // An empty path is stored and returned like any other, so the caller has to test the result.
  Core::Instance().SetStorageFolder(storage);
  return storage;
}

void RotateLog(const std::u16string& storage) {
  const std::u16string current = JoinPath(storage, u"log.txt");
  const std::u16string old = JoinPath(storage, u"log_old.txt");
  // Frees the old name first, so the rename does not depend on being allowed to replace an
  // existing file.
  DeleteFileByName(old);
  RenameFile(current, old);
  LogHolder& holder = LogHolder::Instance();
  holder.Lock();
  // Without a log no targets are set, though the files have been rotated by then. The holder stays
  // locked while the targets are swapped.
  if (std::shared_ptr<Log> log = holder.GetLog()) {
    log->ClearTargets();
    log->AddTarget(MakeSharedLogTargetFile(current, false));
    log->AddTarget(MakeSharedLogTargetDebug());
  }
  holder.Unlock();
}

void LogStartLines(const std::u16string& exePath, const std::u16string& storage) {
  LogLine(LogLevel::Info) << "##CrashOrigin[Marlek Client]";
  LogLine(LogLevel::Info) << "##ExeHashMD5[" << Md5::HashFile(exePath) << "]";
  LogLine(LogLevel::Info) << "Storage path is: " << storage;
}

std::string LoaderPath() {
  const std::string configured = platform::GetEnv(kLoaderPathVariable).value_or(std::string());
  // An unset and an empty variable count the same and fall through silently; only a relative path
  // earns the warning.
  if (!configured.empty()) {
    if (configured.front() == '/') return configured;
    LogLine(LogLevel::Warning) << "startup::LoaderPath: " << kLoaderPathVariable
                               << " is not an absolute path";
  }
  return builtin::kLoaderPath;
}

std::u16string LoaderName(const std::string& loaderPath) {
  // "/opt/marlek" has its last slash at 4, so the name starts at 5: "marlek". With no slash, npos
  // + 1 wraps to 0 and the whole string is kept; a trailing slash leaves an empty name, which
  // takes the default.
  const std::string name = loaderPath.substr(loaderPath.find_last_of('/') + 1);
  return Utf8ToWide(name.empty() ? std::string(kDefaultLoaderName) : name);
}

void LaunchLoader() {
  GameClient& client = GameClient::Instance();
  // The result is only logged, so a caller cannot tell from this function whether the loader
  // started.
  const int32_t result = client.StartLoader();
  LogLine(LogLevel::Info) << "Launching " << LoaderName(client.GetLoaderPath())
                          << ". Return code: " << result;
}

int32_t ClampFrameCap(int32_t cap) { return cap == 0 || cap > 100 ? 100 : cap; }

void PrepareConfig() {
  Config& config = Config::Instance();
  config.maxfps = ClampFrameCap(config.maxfps);
}

int32_t AttachPacks(const std::u16string& folder) {
  std::vector<std::u16string> packs;
  enum_files(folder, u".paq", packs, true);
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  int32_t loaded = 0;
  for (const std::u16string& pack : packs) {
    // Without an engine each pack found takes the error branch, and the function returns 0.
    if (engine && engine->Resource_AttachPack(WideToUtf8(pack), "")) {
      ++loaded;
    } else {
      LogLine(LogLevel::Error) << "Cannot attach resource package: " << pack;
    }
  }
  LogLine(LogLevel::Info) << "Packages loaded: " << loaded;
  return loaded;
}

std::string AddressFileUrl() {
  const std::string configured = platform::GetEnv(kAddressFileVariable).value_or(std::string());
  // Unlike the loader path, a non-empty override is used unchecked for its form.
  if (!configured.empty()) return configured;
  return std::string(builtin::kAddressFileHost) + builtin::kAddressFilePath;
}

bool PrepareLogin(const ClientArguments& arguments, LauncherLogin& launcherLogin) {
  // Arguments that the address file would not pass count as missing, each with one line.
  AuthServerAddress address;
  const std::string host = arguments.Get(4);
  if (IsAuthServerHost(host)) {
    address.host = host;
  } else if (!host.empty()) {
    LogLine(LogLevel::Warning) << "startup::PrepareLogin: the host argument is not a host name";
  }
  const std::string port = arguments.Get(5);
  if (const std::optional<uint16_t> number = ParseAuthServerPort(port)) {
    address.port = *number;
  } else if (!port.empty()) {
    LogLine(LogLevel::Warning) << "startup::PrepareLogin: the port argument is not a port number";
  }
  // Host and port are replaced as a pair: a valid host argument with a missing port is dropped for
  // the fetched address, never combined with the fetched port. Port 0 counts as missing.
  if (address.host.empty() || address.port == 0) {
    std::optional<AuthServerAddress> fetched = FetchAuthServerAddress(AddressFileUrl());
    // Leaves before the launcher's login is applied, so the login data is still untouched on
    // failure.
    if (!fetched) return false;
    address = std::move(*fetched);
  }
  LogLine(LogLevel::Info) << " * Auth. server: " << address.host << ":" << address.port;
  AutorizationClient& authorization = AutorizationClient::Instance();
  authorization.SetHost(address.host);
  authorization.SetPort(address.port);
  LoginData& data = GameClient::Instance().GetLoginData();
  // Login gets only the name and the password hash, so host and port must be set before it. When
  // ApplyTo gives false no login starts, yet the function still returns true, since its result
  // speaks for the address alone.
  if (launcherLogin.ApplyTo(data)) authorization.Login(data.login, data.GetPasswordHash());
  return true;
}

int32_t ShutDown() {
  // The game client and the link manager are made before the scene graph and so outlive it: the session's
  // items (with their prototypes' pictures), its area and the chat's built links go while the graph exists.
  if (GameClient* client = Singleton<GameClient>::Peek()) client->ResetPlayerState();
  // A null from Peek is accepted, so shut-down also works when no link manager exists.
  if (LinkManager* links = LinkManager::Peek()) links->PurgeCache(LinkManager::kAllLinks);
  SoundManager::Destroy();
  ReleaseEngine();
  LogLine(LogLevel::Info) << "* Application Shutdown";
  return Core::Instance().GetExitCode();
}

}  // namespace qlx::startup
