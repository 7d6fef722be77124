/*
 * Shows a message box through SDL and reports the answer and whether a box appeared. The requested
 * buttons become a list of answers whose indexes serve as SDL button ids, so a pressed id leads
 * straight back to its answer. The QLX_MESSAGEBOX variable can settle the answer without a box,
 * and a box that SDL cannot show yields the default answer.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <vector>

#include "platform/Environment.h"

namespace qlx::platform {

namespace {

Uint32 IconFlag(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Error:
      return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Warning:
      return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Information:
      // Leaves the switch for the shared return, which also covers a value outside the
      // enumeration.
      break;
  }
  return SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon,
                                MessageBoxButtons buttons, MessageBoxAnswer default_answer) {
  std::vector<MessageBoxAnswer> answers;
  if (buttons == MessageBoxButtons::YesNo) {
    answers = {MessageBoxAnswer::Yes, MessageBoxAnswer::No};
    // A default that the box does not offer, such as Ok, becomes Yes, so exactly one button
    // matches it below.
    if (default_answer != MessageBoxAnswer::No) default_answer = MessageBoxAnswer::Yes;
  } else {
    answers = {MessageBoxAnswer::Ok};
    default_answer = MessageBoxAnswer::Ok;
  }
  MessageBoxResult result;
  result.answer = default_answer;
  // Unattended runs: "log" takes the default button, "yes" and "no" that button (Ok for an Ok box).
  const std::string unattended = GetEnv("QLX_MESSAGEBOX").value_or("");
  if (unattended == "log") return result;
  if (unattended == "yes" || unattended == "no") {
    if (buttons == MessageBoxButtons::YesNo)
      result.answer = unattended == "yes" ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    return result;
  }

  std::vector<SDL_MessageBoxButtonData> data;
  for (size_t i = 0; i < answers.size(); ++i) {
    SDL_MessageBoxButtonData button{};
    button.buttonid = static_cast<int>(i);
    button.text = answers[i] == MessageBoxAnswer::Ok    ? "OK"
                  : answers[i] == MessageBoxAnswer::Yes ? "Yes"
                                                        : "No";
    if (answers[i] == default_answer) button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // Escape gives the same answer as Enter: a box that defaults to No is dismissed with No.
    if (answers[i] == default_answer || answers.size() == 1)
      button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back(button);
  }
  SDL_MessageBoxData box{};
  box.flags = IconFlag(icon);
  box.title = caption.c_str();
  box.message = text.c_str();
  box.numbuttons = static_cast<int>(data.size());
  // SDL gets pointers into data, caption and text, so none of them may change before the call
  // returns.
  box.buttons = data.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return result;
  result.shown = true;
  // An id outside the list, such as -1 for a box closed without a button, keeps the default.
  if (pressed >= 0 && static_cast<size_t>(pressed) < answers.size()) result.answer = answers[pressed];
  return result;
}

}  // namespace qlx::platform
