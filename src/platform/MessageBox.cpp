/*
 * Answers message boxes through an installed handler or, without one, with no user at all. The
 * headless path keeps the request for tests, takes the next queued answer if the box offers it and
 * the default button otherwise, then logs the outcome. Handler, queue and list of shown boxes are
 * shared by the whole program, so tests should queue answers before the box appears.
 */
#include "platform/MessageBox.h"

#include "platform/CodePage.h"

#include <cstdio>
#include <deque>

namespace plat {
namespace {

MessageBoxHandler gHandler = nullptr;
std::deque<MessageAnswer> gScripted;
std::vector<MessageBoxRequest> gShown;

// The order is that of the buttons, which the default button's index counts from 0. The list is
// never empty.
std::vector<MessageAnswer> Buttons(MessageButtons set)
{
    switch (set) {
    case MessageButtons::AbortRetryIgnore: return {MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore};
    case MessageButtons::YesNo: return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::Ok: break;
    }
    return {MessageAnswer::Ok};
}

const char* Name(MessageAnswer a)
{
    switch (a) {
    case MessageAnswer::Ok: return "OK";
    case MessageAnswer::Abort: return "Abort";
    case MessageAnswer::Retry: return "Retry";
    case MessageAnswer::Ignore: return "Ignore";
    case MessageAnswer::Yes: return "Yes";
    case MessageAnswer::No: return "No";
    }
    return "?";
}

void Record(const MessageBoxRequest& request, MessageAnswer answer, const char* how)
{
    const std::string caption = Cp1252ToUtf8(request.caption);
    const std::string text = Cp1252ToUtf8(request.text);
    std::fprintf(stderr, "[message box] %s: %s -> %s (%s)\n", caption.c_str(), text.c_str(), Name(answer), how);
    // Opened and closed for each box, so an entry is written out even if the program stops soon
    // after. If the file cannot be opened, the line on stderr remains.
    if (FILE* log = std::fopen("messagebox.log", "a")) {
        std::fprintf(log, "%s: %s -> %s (%s)\n", caption.c_str(), text.c_str(), Name(answer), how);
        std::fclose(log);
    }
}

}  // namespace

MessageAnswer DefaultAnswer(const MessageBoxRequest& request)
{
    // For Abort, Retry, Ignore an index of 1 gives Retry; -1 or 3 lies outside and gives Abort.
    const std::vector<MessageAnswer> buttons = Buttons(request.buttons);
    if (request.defaultButton < 0 || static_cast<size_t>(request.defaultButton) >= buttons.size())
        return buttons[0];
    return buttons[static_cast<size_t>(request.defaultButton)];
}

MessageAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    // The handler gets the request alone: this path neither uses up a queued answer nor records
    // the box.
    if (gHandler)
        return gHandler(request);
    return ShowMessageBoxHeadless(request);
}

MessageAnswer ShowMessageBoxHeadless(const MessageBoxRequest& request)
{
    gShown.push_back(request);
    MessageAnswer answer = DefaultAnswer(request);
    const char* how = "default";
    if (!gScripted.empty()) {
        const MessageAnswer scripted = gScripted.front();
        // Used up even if this box does not offer it, so the queue keeps in step with one answer
        // per box.
        gScripted.pop_front();
        for (MessageAnswer b : Buttons(request.buttons)) {
            if (b == scripted) {
                answer = scripted;
                how = "scripted";
            }
        }
        // A scripted answer that equals the default was already matched in the loop, so a
        // difference here means it was not offered: Abort queued for a Yes/No box ends as its
        // default.
        if (answer != scripted)
            how = "default; scripted answer not offered";
    }
    Record(request, answer, how);
    return answer;
}

// A null handler brings back the headless path.
void SetMessageBoxHandler(MessageBoxHandler handler) { gHandler = handler; }

void QueueMessageBoxAnswer(MessageAnswer answer) { gScripted.push_back(answer); }

void ClearMessageBoxAnswers() { gScripted.clear(); }

std::vector<MessageBoxRequest> TakeShownMessageBoxes()
{
    std::vector<MessageBoxRequest> shown;
    // The swap empties the shared list, so a later call returns just the boxes shown since this
    // one.
    shown.swap(gShown);
    return shown;
}

}  // namespace plat
