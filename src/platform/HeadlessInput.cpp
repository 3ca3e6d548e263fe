/*
 * Turns a text script into raw input events and feeds them at their frames, so a run can be
 * repeated without a person. The parser checks and sorts all lines up front; FeedFrame then walks
 * them with one index and sends the events through the shared translator. Waits ask the program's
 * state probe and push later lines back by a common delay, while saves go to the program's save
 * taker. Both hooks are optional and shared by all scripts.
 */
#include "platform/HeadlessInput.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/Display.h"
#include "platform/Input.h"

namespace plat {

namespace {
ScriptedSaveTaker saveTaker = nullptr;
ScriptedStateProbe stateProbe = nullptr;

/** The rest of the line, without its outer blanks. */
std::string Rest(std::istringstream& in)
{
    std::string text;
    std::getline(in, text);
    // A blank remainder gives an empty string, which callers report as a missing name. Inner
    // blanks stay: "  my game " becomes "my game".
    const size_t from = text.find_first_not_of(" \t");
    const size_t to = text.find_last_not_of(" \t");
    return from == std::string::npos ? std::string() : text.substr(from, to - from + 1);
}

bool Fail(std::string* error, int line, const std::string& what)
{
    // Callers may pass no error string. The result is false in either case, so the parser can
    // return this call directly.
    if (error)
        *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

bool ReadInt(std::istringstream& in, int* value)
{
    // Read wide and checked before narrowing; on failure the caller's value stays as it was.
    long long v = 0;
    if (!(in >> v) || v < -1000000 || v > 1000000)
        return false;
    *value = static_cast<int>(v);
    return true;
}
}  // namespace

bool ParseInputScript(const std::string& text, std::vector<ScriptedInput>* out, std::string* error)
{
    // Collected locally, so a bad line leaves the caller's list untouched.
    std::vector<ScriptedInput> lines;
    std::istringstream all(text);
    std::string raw;
    int number = 0;
    while (std::getline(all, raw)) {
        // Counted before comments and empty lines are skipped, so reported numbers match the text,
        // from 1.
        ++number;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#')
            continue;
        std::istringstream in(raw);
        // Read as signed so that a negative frame is refused and not turned into a huge unsigned
        // one.
        long long frame = -1;
        std::string word;
        if (!(in >> frame) || frame < 0)
            return Fail(error, number, "a line starts with its frame number: \"" + raw + "\"");
        if (!(in >> word))
            return Fail(error, number, "no action after the frame");
        ScriptedInput s;
        s.frame = static_cast<uint64_t>(frame);
        if (word == "move") {
            s.kind = ScriptedInput::Kind::Move;
            if (!ReadInt(in, &s.x) || !ReadInt(in, &s.y))
                return Fail(error, number, "move needs x and y");
        } else if (word == "down" || word == "up") {
            s.kind = word == "down" ? ScriptedInput::Kind::Down : ScriptedInput::Kind::Up;
            std::string which;
            in >> which;
            if (which == "left")
                s.button = 1;
            else if (which == "right")
                s.button = 3;
            else
                return Fail(error, number, word + " needs left or right");
        } else if (word == "key" || word == "hold" || word == "release") {
            s.kind = word == "key"    ? ScriptedInput::Kind::Key
                     : word == "hold" ? ScriptedInput::Kind::Hold
                                      : ScriptedInput::Kind::Release;
            // The code must lead back to a physical key, because feeding sends scancodes. The
            // range check comes first and keeps the cast to unsigned from seeing a negative
            // number.
            if (!ReadInt(in, &s.value) || s.value <= 0 || s.value > 255 ||
                !ScancodeFromVirtualKey(static_cast<uint32_t>(s.value)))
                return Fail(error, number, word + " needs a virtual-key code of a key the game knows");
        } else if (word == "char") {
            s.kind = ScriptedInput::Kind::Char;
            if (!(in >> s.text) || s.text.empty())
                return Fail(error, number, "char needs a character");
        } else if (word == "wheel") {
            s.kind = ScriptedInput::Kind::Wheel;
            // The translator multiplies notches by 120 and keeps 16 signed bits: 100 notches give
            // 12000, which fits, while 300 would give 36000, which does not.
            if (!ReadInt(in, &s.value) || s.value == 0 || s.value < -100 || s.value > 100)
                return Fail(error, number, "wheel needs a non-zero notch count");
        } else if (word == "shot") {
            s.kind = ScriptedInput::Kind::Shot;
            // The file name ends at the first blank; a second word is refused below as unexpected.
            // Save names take the rest of the line instead.
            if (!(in >> s.text))
                return Fail(error, number, "shot needs a file name");
        } else if (word == "save") {
            s.kind = ScriptedInput::Kind::Save;
            s.text = Rest(in);
            if (s.text.empty())
                return Fail(error, number, "save needs a name");
        } else if (word == "hoursave") {
            s.kind = ScriptedInput::Kind::HourSave;
            // The number must be read before Rest takes what follows it. Negative hours are
            // refused because the taker gets -1 for a plain save.
            if (!ReadInt(in, &s.value) || s.value < 0 || (s.text = Rest(in)).empty())
                return Fail(error, number, "hoursave needs the hours after the start and a name");
        } else if (word == "wait") {
            s.kind = ScriptedInput::Kind::Wait;
            if (!ReadInt(in, &s.value) || s.value <= 0 || (s.text = Rest(in)).empty())
                return Fail(error, number, "wait needs the most frames it holds and a state");
        } else {
            return Fail(error, number, "unknown action \"" + word + "\"");
        }
        // Catches extra words: "5 move 10 20 30" fails on "30". Actions that used Rest have
        // nothing left here.
        std::string rest;
        if (in >> rest)
            return Fail(error, number, "unexpected \"" + rest + "\" at the end");
        lines.push_back(std::move(s));
    }
    // Stable, so a down and an up written for the same frame are still fed in that order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    if (out)
        *out = std::move(lines);
    return true;
}

void SetScriptedSaveTaker(ScriptedSaveTaker taker) { saveTaker = taker; }
void SetScriptedStateProbe(ScriptedStateProbe probe) { stateProbe = probe; }

int ScancodeFromVirtualKey(uint32_t virtualKey)
{
    // The lowest scancode wins where several keys share a code: 13 gives the main Return key (40),
    // not the keypad's (88), and 16 gives the left Shift.
    for (int sc = 1; sc < 256; ++sc)
        if (VirtualKeyFromScancode(sc) == virtualKey)
            return sc;
    return 0;
}

// Called again on each fed frame while the wait is the next line. For a wait at frame 10 of at
// most 5 frames whose state comes at frame 13, the delay becomes 3 and a line written for frame 12
// runs at 15. If the state never comes, the wait gives up at frame 15. The delay is a running
// total: a second wait compares against its own frame plus the delay so far, so earlier holds are
// not added twice.
bool InputScript::Holds(const ScriptedInput& wait, uint64_t frame)
{
    // Marks the first look at this wait, from which the held frames are counted.
    if (!waiting_) {
        waiting_ = true;
        waitFrom_ = frame;
    }
    // The lines after, and the run's end, come as many frames after the wait's end as they came
    // after its line.
    if (frame > wait.frame + delay_)
        delay_ = frame - wait.frame;
    // Without a probe the state counts as unknown, so the wait is reported and ends at once
    // instead of using up its frames.
    const ScriptedState state = stateProbe ? stateProbe(wait.text) : ScriptedState::Unknown;
    const uint64_t held = frame - waitFrom_;
    if (state == ScriptedState::NotYet && held < static_cast<uint64_t>(wait.value))
        return true;
    if (state == ScriptedState::Unknown)
        std::fprintf(stderr, "the script waits for an unknown state \"%s\"\n", wait.text.c_str());
    else if (state == ScriptedState::NotYet)
        std::fprintf(stderr, "the script gave up waiting for \"%s\" after %llu frames\n", wait.text.c_str(),
                     static_cast<unsigned long long>(held));
    // Cleared so that the next wait line starts its own count.
    waiting_ = false;
    return false;
}

void InputScript::FeedFrame(uint64_t frame)
{
    // Lines whose frame has already passed are caught up here, in order, if the frame count jumps.
    // The delay is read anew for each line, since a wait in this loop may have raised it.
    while (next_ < lines_.size() && lines_[next_].frame + delay_ <= frame) {
        if (lines_[next_].kind == ScriptedInput::Kind::Wait) {
            // The index stays on the wait, so it is asked again next frame and nothing behind it
            // runs.
            if (Holds(lines_[next_], frame))
                return;
            ++next_;
            continue;
        }
        const ScriptedInput& s = lines_[next_++];
        // The time comes from the line's delayed frame, not from the clock: presses 33 frames
        // apart are 495 ms apart and can make a double click, 34 frames (510 ms) cannot.
        RawEvent e;
        // A person's frames are 15 ms apart, which decides double clicks.
        e.timeMs = static_cast<uint32_t>((s.frame + delay_) * 15);
        // Button events carry the last scripted position, because the translator takes the mouse
        // position from them.
        e.x = mouseX_;
        e.y = mouseY_;
        switch (s.kind) {
        case ScriptedInput::Kind::Move:
            mouseX_ = e.x = s.x;
            mouseY_ = e.y = s.y;
            e.kind = RawKind::MouseMove;
            FeedRawEvent(e);
            break;
        case ScriptedInput::Kind::Down:
        case ScriptedInput::Kind::Up:
            e.kind = s.kind == ScriptedInput::Kind::Down ? RawKind::ButtonDown : RawKind::ButtonUp;
            e.button = s.button;
            FeedRawEvent(e);
            break;
        case ScriptedInput::Kind::Key:
            // Press and release fall in the same frame. No character results, as the translator
            // makes those from text events alone; typing needs a "char" line.
            e.scancode = ScancodeFromVirtualKey(static_cast<uint32_t>(s.value));
            e.kind = RawKind::KeyDown;
            FeedRawEvent(e);
            e.kind = RawKind::KeyUp;
            FeedRawEvent(e);
            break;
        case ScriptedInput::Kind::Hold:
        case ScriptedInput::Kind::Release:
            // A held modifier stays set in the translator, so clicks fed before its release carry
            // its flag.
            e.scancode = ScancodeFromVirtualKey(static_cast<uint32_t>(s.value));
            e.kind = s.kind == ScriptedInput::Kind::Hold ? RawKind::KeyDown : RawKind::KeyUp;
            FeedRawEvent(e);
            break;
        case ScriptedInput::Kind::Char:
            e.kind = RawKind::Text;
            // The event borrows the line's string, which stays in place during the call.
            e.text = s.text.c_str();
            FeedRawEvent(e);
            break;
        case ScriptedInput::Kind::Wheel:
            e.kind = RawKind::Wheel;
            e.wheel = s.value;
            FeedRawEvent(e);
            break;
        case ScriptedInput::Kind::Shot:
            if (!LastPresentedFrame() || !SaveLastFrame(s.text.c_str()))
                std::fprintf(stderr, "could not write the frame to %s\n", s.text.c_str());
            break;
        case ScriptedInput::Kind::Save:
        case ScriptedInput::Kind::HourSave:
            // -1 asks for a save at the frame's end; an hour count of 0 or more asks for one as
            // the clock leaves that hour.
            if (!saveTaker || !saveTaker(s.text.c_str(), s.kind == ScriptedInput::Kind::Save ? -1 : s.value))
                std::fprintf(stderr, "no game to save as %s\n", s.text.c_str());
            break;
        // Handled before the switch; listed to cover the whole enum.
        case ScriptedInput::Kind::Wait: break;
        }
    }
}

}  // namespace plat
