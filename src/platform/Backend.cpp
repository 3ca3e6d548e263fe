/*
 * Picks one back end per process from QV_BACKEND and hands it to the window, display, input and
 * message-box code. InitBackend makes the choice and caches the outcome; Backend returns the
 * chosen object and falls back to a headless one, so callers get a usable reference even before or
 * after a failed init. An SDL factory has to be registered before InitBackend runs. Message boxes
 * go to a scripted queue, the desktop dialog or the headless policy, depending on that choice.
 */
#include "platform/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/HeadlessBackend.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <strings.h>
#include <vector>

namespace plat {
namespace {
BackendFactory sdlFactory = nullptr;
std::unique_ptr<IBackend> backend;
int initResult = -1;  // -1 not yet, 0 failed, 1 ready
}  // namespace

void RegisterSdlBackend(BackendFactory factory) { sdlFactory = factory; }

namespace {
// The order here is the button order of the dialog, and DesktopMessageBox maps the chosen index
// back through the same list.
std::vector<MessageAnswer> Answers(MessageButtons set)
{
    switch (set) {
    case MessageButtons::AbortRetryIgnore: return {MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore};
    case MessageButtons::YesNo: return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::Ok: break;
    }
    return {MessageAnswer::Ok};
}

// These texts serve twice: as button captions and as the words QueueScriptedAnswers accepts, so
// renaming one also changes the script syntax.
const char* Label(MessageAnswer a)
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

// The desktop's own dialog; where none can be shown the headless policy answers.
MessageAnswer DesktopMessageBox(const MessageBoxRequest& request)
{
    std::vector<MessageAnswer> answers = Answers(request.buttons);
    std::vector<const char*> labels;
    for (MessageAnswer a : answers)
        labels.push_back(Label(a));
    std::string caption = Cp1252ToUtf8(request.caption), text = Cp1252ToUtf8(request.text);
    int chosen = Backend().ShowDialog(caption.c_str(), text.c_str(), labels.data(), static_cast<int>(labels.size()),
                                      request.icon == MessageIcon::Error);
    // With Abort, Retry, Ignore an index of 1 gives Retry; -1 or an index past the list goes to
    // the headless policy.
    if (chosen < 0 || static_cast<size_t>(chosen) >= answers.size())
        return ShowMessageBoxHeadless(request);
    return answers[static_cast<size_t>(chosen)];
}

// QV_MESSAGEBOX_ANSWERS: a comma-separated script of answers ("ignore,yes,ok"); while it is set,
// even empty, no desktop dialog opens, so automated runs never wait for a person.
bool QueueScriptedAnswers()
{
    const char* script = std::getenv("QV_MESSAGEBOX_ANSWERS");
    if (!script)
        return false;
    std::string all = script;
    size_t start = 0;
    // "<=" lets the last word through: "yes,ok" yields 0-3, then 4-6, and start becomes 7, past
    // the size of 6. Empty and unknown words queue nothing; blanks are not trimmed.
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        std::string word = all.substr(start, end - start);
        const MessageAnswer known[] = {MessageAnswer::Ok, MessageAnswer::Abort, MessageAnswer::Retry,
                                       MessageAnswer::Ignore, MessageAnswer::Yes, MessageAnswer::No};
        for (MessageAnswer a : known)
            if (!word.empty() && strcasecmp(word.c_str(), Label(a)) == 0)
                QueueMessageBoxAnswer(a);
        start = end + 1;
    }
    return true;
}
}  // namespace

bool InitBackend()
{
    if (initResult >= 0)
        return initResult == 1;
    const char* name = std::getenv("QV_BACKEND");
    // Recorded as failed first, so the early returns below leave a result that later calls repeat
    // without trying again.
    initResult = 0;
    if (!name || !*name || std::strcmp(name, "headless") == 0) {
        backend = CreateHeadlessBackend();
        QueueScriptedAnswers();
    } else if (std::strcmp(name, "sdl") == 0) {
        if (!sdlFactory) {
            std::fprintf(stderr, "QV_BACKEND=sdl: this build has no SDL back end\n");
            return false;
        }
        // The unique_ptr takes ownership of the raw pointer the factory returns.
        backend.reset(sdlFactory());
        // The desktop dialog is installed only when no script is set; the headless branch installs
        // no handler, so it can ignore this result.
        if (!QueueScriptedAnswers())
            SetMessageBoxHandler(DesktopMessageBox);
        initResult = 1;
        return true;
    } else {
        std::fprintf(stderr, "QV_BACKEND=%s: unknown back end (headless or sdl)\n", name);
        return false;
    }
    initResult = 1;
    return true;
}

// Creating the fallback leaves initResult alone, so a later InitBackend still reads the
// environment and replaces this object; references obtained before that then dangle.
IBackend& Backend()
{
    if (!backend)
        backend = CreateHeadlessBackend();
    return *backend;
}

BackendKind ActiveBackend() { return Backend().Kind(); }

InputTranslator& Input()
{
    static InputTranslator translator;
    return translator;
}

// The back end object itself survives, so Backend() stays valid afterwards.
void ShutdownBackend()
{
    if (!backend)
        return;
    ReleaseDisplay();
    CloseMainWindowSilently();
}

}  // namespace plat
