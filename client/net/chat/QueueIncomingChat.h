#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// Queues a chat line of another player (or the server) for filing, stamped with the local time now. The
// line keeps its links as sent; the link handlers check what they are given. An empty text is dropped, and
// so is (with a warning) a private line whose key, or sender when it has one, is no valid nick.
void QueueIncomingChat(const std::string& sender, const std::string& key, const std::u16string& text);
// The same with the line's own time (a local file time; 0 shows none), as the chat history has it.
void QueueIncomingChat(const std::string& sender, const std::string& key, const std::u16string& text,
                       int64_t time);

}  // namespace qlx
