// A headless run's scripted input: lines of "<frame> move x y", "down|up left|right", "key <code>",
// "hold|release <code>" (a key kept down until its release, as Shift over a click), "char <c>",
// "wheel <n>", "shot <file.png>", "save <name>" (the rest of the line: the running game's pending
// save), "hoursave <hours> <name>" (the game written as its clock leaves the hour that many after the
// start, before the next hour's events: the same point on every machine of a network game) and
// "wait <frames> <state>" (the script holds until the program reports the state, at most that many
// frames; every later line, and the run's frame limit, comes as many frames later as it held), fed
// at the start of their frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct ScriptedInput {
    enum class Kind { Move, Down, Up, Key, Char, Wheel, Shot, Save, Hold, Release, Wait, HourSave };
    uint64_t frame = 0;
    Kind kind = Kind::Move;
    int x = 0, y = 0;  // move
    int button = 1;    // down, up: 1 left, 3 right
    int value = 0;     // key, hold, release: the virtual-key code; wheel: notches; wait: the most
                       // frames it holds; hoursave: the hours after the start
    std::string text;  // char: one character; shot: the file; save, hoursave: the game's name;
                       // wait: the state
};

/** The lines of a script in frame order (equal frames keep their order); false with the line's
 *  number and fault in error. Empty lines and lines starting with '#' are skipped. */
bool ParseInputScript(const std::string& text, std::vector<ScriptedInput>* out, std::string* error);

/** Who takes a scripted save: the program asks its running game for a save at the frame's end
 *  (`hours` < 0), or as its clock leaves that hour after the start. Without a taker, or when it
 *  answers false, the line is reported and skipped. */
using ScriptedSaveTaker = bool (*)(const char* name, int hours);
void SetScriptedSaveTaker(ScriptedSaveTaker taker);

/** What the program answers a scripted wait's state: its words are the program's. */
enum class ScriptedState { Holds, NotYet, Unknown };
using ScriptedStateProbe = ScriptedState (*)(const std::string& state);
void SetScriptedStateProbe(ScriptedStateProbe probe);

/** A physical key that gives the virtual-key code; 0 when none does. */
int ScancodeFromVirtualKey(uint32_t virtualKey);

/** Feeds the script's lines of that frame (a shot writes the last presented frame); each line once.
 *  A wait holds the lines after it: an unknown state, or one that never came, is reported and the
 *  script goes on. */
class InputScript {
public:
    void Load(std::vector<ScriptedInput> lines)
    {
        lines_ = std::move(lines), next_ = 0, delay_ = 0, waiting_ = false;
    }
    void FeedFrame(uint64_t frame);
    bool Empty() const { return lines_.empty(); }
    /** The frames the waits held the script so far. */
    uint64_t Delay() const { return delay_; }

private:
    /** True while the wait line holds the script at that frame. */
    bool Holds(const ScriptedInput& wait, uint64_t frame);

    std::vector<ScriptedInput> lines_;
    size_t next_ = 0;
    uint64_t delay_ = 0;
    bool waiting_ = false;
    uint64_t waitFrom_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
};

}  // namespace plat
