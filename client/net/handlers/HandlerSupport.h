#pragma once

#include <string>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class DataGram;

// Whether the command came with a body; logs "<handler>: no body" when not.
bool HasBody(const IntrusivePtr<DataGram>& message, std::string_view handler);
// Whether reading the body failed (its read-error flag is set); logs "<handler>: the message is cut short".
bool ReadFailed(const DataGram& message, std::string_view handler);
// The body as a stream for the record readers.
IntrusivePtr<BaseFile> StreamOf(const DataGram& message);

// Whether the screen stack holds a screen of that name (false without a GUI).
bool IsScreenOpen(const std::string& name);
// The name of the top screen; empty without a GUI or a screen.
std::string TopScreenName();
// Whether the top screen is a popup, whatever its name (false without a GUI).
bool IsPopupOnTop();
// Posts a line without a sender on the chat channel of the key.
void PostSystemMessage(std::string_view channelKey, std::u16string text);

}  // namespace qlx
