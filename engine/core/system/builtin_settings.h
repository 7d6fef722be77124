#pragma once

#include <cstdint>
#include <string_view>

// The one place for built-in keys and addresses; client and loopback peer read the same values. Each
// is a default that stored files and peers rely on: change none of them once released.
namespace qlx::builtin {

// Mixed into the machine identifier; fixed forever so a machine keeps its identifier.
inline constexpr char kMachineIdSalt[] = "qLx5m";

// Home page the configuration starts with.
inline constexpr char kDefaultHomeLink[] = "https://example.invalid/";

// The game's web site (the shop pages) and its web platform (account pages such as the activation mail),
// without a trailing "/".
inline constexpr char kShopSite[] = "https://example.invalid";
inline constexpr char kWebPlatform[] = "https://example.invalid";
// The market guide page.
inline constexpr char kMarketHelpPage[] = "https://example.invalid/market-help";
// The administrator's page about a player, on the game's web site.
inline constexpr char kAdminPlayerInfoPage[] = "https://example.invalid/features/admin/playerinfo.php";

// Datagram framing shared with both servers.
inline constexpr uint8_t kScrambleKey = 0x5C;
inline constexpr uint16_t kChecksumMultiplier = 40503;    // odd, so every change of the byte sum shows
inline constexpr int32_t kMaxDatagramSize = 100000;       // largest length field accepted
inline constexpr int64_t kInflateCap = 16 * 1024 * 1024;  // largest inflated payload
inline constexpr int64_t kConnectTimeoutMs = 10000;
// Inflated bytes one poll of a connection may unpack (never less than one datagram's worth); what is left
// waits for the next poll, in order.
inline constexpr int64_t kPollInflateBudget = 32 * 1024 * 1024;
// Received bytes a connection may hold (queued datagrams and unparsed input); past it the connection is
// closed as bad data.
inline constexpr int64_t kIncomingQueueCap = 128 * 1024 * 1024;

// The authorization server used when neither the command line nor the address file names one.
inline constexpr char kAuthServerHost[] = "127.0.0.1";
inline constexpr uint16_t kAuthServerPort = 12101;
// The web host that serves the authorization server's address file, and the file's path there.
inline constexpr char kAddressFileHost[] = "http://127.0.0.1";
inline constexpr char kAddressFilePath[] = "/platform/authserverip.conf";
// The environment variable the launcher may pass the password (or its hash) in instead of the command line.
inline constexpr char kAuthSecretVariable[] = "QLX_AUTH_SECRET";
// The loader the client exits to: an absolute path (empty: none is configured).
inline constexpr char kLoaderPath[] = "";

// Crash reports: where they are uploaded and what identifies the sender (placeholders to configure).
inline constexpr char kCrashReportUrl[] = "https://example.invalid/bugs/crash/";
inline constexpr char kCrashReportEmail[] = "crash@example.invalid";
inline constexpr uint64_t kCrashReportUserId = 1;
inline constexpr int64_t kCrashReportConnectTimeoutMs = 10000;
inline constexpr int64_t kCrashReportTotalTimeoutMs = 60000;

// Keys of the values that start-up or tests may replace at run time.
inline constexpr std::string_view kMaxDatagramSizeKey = "net.max_datagram_size";
inline constexpr std::string_view kInflateCapKey = "net.inflate_cap";
inline constexpr std::string_view kConnectTimeoutKey = "net.connect_timeout_ms";
inline constexpr std::string_view kPollInflateBudgetKey = "net.poll_inflate_budget";
inline constexpr std::string_view kIncomingQueueCapKey = "net.incoming_queue_cap";

}  // namespace qlx::builtin
