/*
 * Small helpers shared by the command handlers: body checks, questions about the screen stack and
 * posting of system lines in the chat. HasBody has to come first, since ReadFailed and StreamOf
 * use the body without testing it.
 */
#include "client/net/handlers/HandlerSupport.h"

#include "client/net/DataGram.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/Screen.h"

namespace qlx {

bool HasBody(const IntrusivePtr<DataGram>& message, std::string_view handler) {
  if (message && message->body) return true;
  LogLine(LogLevel::Warning) << handler << ": no body";
  return false;
}

bool ReadFailed(const DataGram& message, std::string_view handler) {
  // The error flag stays on the body, so one call after several reads covers them all.
  if (!message.body->HasReadError()) return false;
  LogLine(LogLevel::Warning) << handler << ": the message is cut short";
  return true;
}

// The stream is the body itself, not a copy: reads through it move the body's position and set its
// error flag, which ReadFailed then sees.
IntrusivePtr<BaseFile> StreamOf(const DataGram& message) {
  return IntrusivePtr<BaseFile>(message.body.get());
}

bool IsScreenOpen(const std::string& name) {
  const GUIManager* gui = GUIManager::Peek();
  return gui != nullptr && gui->FindScreen(name) != nullptr;
}

std::string TopScreenName() {
  // The GUI may not exist yet, hence the pointer tests here and in the two neighbouring queries.
  const GUIManager* gui = GUIManager::Peek();
  const IntrusivePtr<Screen> top = gui != nullptr ? gui->GetTopScreen() : nullptr;
  return top ? top->GetName() : std::string();
}

bool IsPopupOnTop() {
  const GUIManager* gui = GUIManager::Peek();
  return gui != nullptr && gui->IsPopupOnTop();
}

void PostSystemMessage(std::string_view channelKey, std::u16string text) {
  MessageList::Instance().Push(MakeIntrusive<MSGData>(std::string(), std::string(channelKey), std::move(text),
                                                      static_cast<int64_t>(GetFileTimeNow(true))));
}

}  // namespace qlx
