// Modal message boxes. Until a window back end installs a real dialog, boxes are answered
// headlessly: by a scripted answer when one is queued, else by the default button; each box is
// written to "messagebox.log" and to stderr, and nothing ever waits for a person.
#pragma once
#include <string>
#include <vector>

namespace plat {

enum class MessageButtons { Ok, AbortRetryIgnore, YesNo };
enum class MessageAnswer { Ok, Abort, Retry, Ignore, Yes, No };
enum class MessageIcon { None, Error, Warning, Question, Information };

struct MessageBoxRequest {
    std::string caption;  // CP-1252
    std::string text;     // CP-1252
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 0;  // 0-based position in the button set
    MessageIcon icon = MessageIcon::None;
};

/** Shows a box owned by the active window and returns the button chosen. */
MessageAnswer ShowMessageBox(const MessageBoxRequest& request);

/** The headless policy itself (scripted answers, else the default button), for a window back end
 *  whose dialog cannot be shown. */
MessageAnswer ShowMessageBoxHeadless(const MessageBoxRequest& request);

/** The window back end's dialog; null restores the headless policy. */
using MessageBoxHandler = MessageAnswer (*)(const MessageBoxRequest& request);
void SetMessageBoxHandler(MessageBoxHandler handler);

/** The answer of the default button (a position outside the set counts as the first). */
MessageAnswer DefaultAnswer(const MessageBoxRequest& request);

/** Headless policy: answers given to the next boxes in order. An answer the box lacks is
 * consumed and the default is taken instead. */
void QueueMessageBoxAnswer(MessageAnswer answer);
void ClearMessageBoxAnswers();

/** Headless policy: the boxes shown since the last call, oldest first. */
std::vector<MessageBoxRequest> TakeShownMessageBoxes();

}  // namespace plat
