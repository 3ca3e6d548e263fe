// A headless run's scripted input: lines of "<frame> move x y", "down|up left|right", "key <code>",
// "hold|release <code>" (a key kept down until its release, as Shift over a click), "char <c>",
// "wheel <n>", "shot <file.png>" and "save <name>" (the rest of the line: the running game's pending
// save), fed at the start of their frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct ScriptedInput {
    enum class Kind { Move, Down, Up, Key, Char, Wheel, Shot, Save, Hold, Release };
    uint64_t frame = 0;
    Kind kind = Kind::Move;
    int x = 0, y = 0;  // move
    int button = 1;    // down, up: 1 left, 3 right
    int value = 0;     // key, hold, release: the virtual-key code; wheel: notches
    std::string text;  // char: one character; shot: the file; save: the game's name
};

/** The lines of a script in frame order (equal frames keep their order); false with the line's
 *  number and fault in error. Empty lines and lines starting with '#' are skipped. */
bool ParseInputScript(const std::string& text, std::vector<ScriptedInput>* out, std::string* error);

/** Who takes a scripted save: the program asks its running game for a save at the frame's end.
 *  Without a taker, or when it answers false, the line is reported and skipped. */
using ScriptedSaveTaker = bool (*)(const char* name);
void SetScriptedSaveTaker(ScriptedSaveTaker taker);

/** A physical key that gives the virtual-key code; 0 when none does. */
int ScancodeFromVirtualKey(uint32_t virtualKey);

/** Feeds the script's lines of that frame (a shot writes the last presented frame); each line once. */
class InputScript {
public:
    void Load(std::vector<ScriptedInput> lines) { lines_ = std::move(lines), next_ = 0; }
    void FeedFrame(uint64_t frame);
    bool Empty() const { return lines_.empty(); }

private:
    std::vector<ScriptedInput> lines_;
    size_t next_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
};

}  // namespace plat
