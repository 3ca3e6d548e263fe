// The console: a text window over the game screen's top left with a command line, a history of
// 200 lines, newest first, and the command interpreter (the cheats only where they are allowed).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/CheatSwitches.h"
#include "core/NamedObject.h"

class CBitmapFont;
class CCountry;
class CKVEvent;

class CAIKing;

class CConsole : public CNamedObject {
public:
    static constexpr int32_t kMaxLines = 200;
    static constexpr int32_t kMaxInput = 100;
    static constexpr int32_t kShownHeight = 300;
    static constexpr size_t kFormatSize = 1024;

    CConsole();
    ~CConsole() override;
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    /** The window manager offers every input event here first: 3 consumed, else 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** Onto the back buffer, after the draw list. */
    void Draw();
    /** The result, cut to 1023 characters, becomes the newest printed line. */
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /** Nothing unless the debug output is switched on. */
    void DebugPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /** Runs the input line as a command. */
    void Execute();

    /** Entry i, 0 the newest; null past the lines in use. */
    const char* GetLine(int32_t i) const { return i >= 0 && i < m_lineCount ? m_lines[i].text : nullptr; }
    uint32_t GetLineKind(int32_t i) const { return i >= 0 && i < m_lineCount ? m_lines[i].kind : 0; }
    /** Types the text into the input line as key presses would (the accepted characters only). */
    void SetInput(const char* text);

    struct ConsoleLine {
        uint32_t kind = 0;  // 0 typed, 1 printed
        char* text = nullptr;
    };

    uint8_t m_open = 0;
    int32_t m_height = 0;
    int32_t m_inputLength = 0;
    char m_input[kMaxInput + 2] = {};
    uint32_t m_blinkCounter = 0;
    CBitmapFont* m_font = nullptr;
    uint8_t m_debugOutput = 0;
    ConsoleLine m_lines[kMaxLines + 1];
    int32_t m_lineCount = 0;
    int32_t m_commandCount = 0;
    int32_t m_recall = 0;

private:
    void AddLine(uint32_t kind, const char* text);
    void RecallTypedLine(int32_t nth);
    bool RunCommand(const std::string& command, const char* line, CCountry* player);
    bool RunCheat(const std::string& command, const char* line, CCountry* player);
    /** The computer opponent's money, its owners and askers, and its generals. */
    void PrintKing(CAIKing& king);
    void PrintEmpty() { Printf("\n"); }
};

/** Null until a game has started: each start makes a new one. */
extern CConsole* g_console;

/** What the console's scanf-like reading of a line found: its count decides run or usage. */
struct ConsoleFields {
    int32_t count = 0;
    std::vector<std::string> words;  // "%s" fields in order
    std::vector<int32_t> numbers;    // "%d" fields in order
};
/** Reads "%s" (a whitespace-delimited word) and "%d" (a number) fields as scanf would; -1 when the
 *  line ends before the first field. */
ConsoleFields ScanConsoleLine(const char* line, const char* format);
