// The console object: its history, keys, drawing, the two print operations and the line reader.
#include "gamescreen/console/Console.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/KVEvent.h"
#include "engine/EventTypes.h"
#include "events/TriggerCatalogue.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "scenario/SessionScreens.h"
#include "ui/InputState.h"

CConsole* g_console = nullptr;

namespace {
// Each game the world starts gets a new, empty console, which shows the triggers' debug lines.
const bool kConsoleHooked = [] {
    SessionScreens.newConsole = [] {
        delete g_console;
        g_console = new CConsole();
        // The sink looks up g_console at each call instead of keeping a pointer, so it reaches the
        // current console after a replacement. The line goes through "%s" so that percent signs in
        // it are not read as formats.
        SetTriggerDebugSink([](const char* line) {
            if (g_console)
                g_console->DebugPrintf("%s", line);
        });
    };
    return true;
}();
}  // namespace

namespace {
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

bool AcceptedConsoleChar(int32_t c)
{
    // strchr also finds the terminating zero, so code 0 counts as accepted; HandleEvent therefore
    // rules out 0 itself, and SetInput stops before it.
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(" ()*+,-./_", c) != nullptr;
}
}  // namespace

CConsole::CConsole() { m_font = CFontRegistry::GetFont("eurostilecond14.bmp"); }

CConsole::~CConsole()
{
    for (int32_t i = 0; i < m_lineCount; ++i)
        delete[] m_lines[i].text;
}

// Index 0 is the newest line. When the history is full the oldest text is freed, and if it was a
// typed line (kind 0) the count of lines that can be recalled drops with it.
void CConsole::AddLine(uint32_t kind, const char* text)
{
    if (m_lineCount < kMaxLines) {
        ++m_lineCount;
    } else {
        delete[] m_lines[kMaxLines - 1].text;
        m_lines[kMaxLines - 1].text = nullptr;
        if (m_lines[kMaxLines - 1].kind == 0)
            --m_commandCount;
    }
    // The shift copies the text pointers and not the texts, so slot 0 must get a new copy
    // afterwards or it would share its text with slot 1.
    for (int32_t i = m_lineCount - 1; i >= 1; --i)
        m_lines[i] = m_lines[i - 1];
    m_lines[0].kind = kind;
    m_lines[0].text = CopyText(text ? text : "");
}

void CConsole::Printf(const char* format, ...)
{
    char buffer[kFormatSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    AddLine(1, buffer);
}

void CConsole::DebugPrintf(const char* format, ...)
{
    // Tested before formatting, so a debug line costs almost nothing while debug output is off.
    if (!m_debugOutput)
        return;
    char buffer[kFormatSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    AddLine(1, buffer);
}

void CConsole::RecallTypedLine(int32_t nth)
{
    int32_t seen = 0;
    for (int32_t i = 0; i < m_lineCount; ++i) {
        // The count goes up only for typed lines because || stops at the first true test. With the
        // history output, "a", output, "b" from newest to oldest, nth 2 recalls "b". A number
        // beyond the typed lines leaves the input alone.
        if (m_lines[i].kind != 0 || ++seen != nth)
            continue;
        std::snprintf(m_input, sizeof m_input, "%s", m_lines[i].text);
        m_inputLength = static_cast<int32_t>(std::strlen(m_input));
        return;
    }
}

void CConsole::SetInput(const char* text)
{
    m_inputLength = 0;
    m_input[0] = 0;
    // Characters outside the accepted set are skipped without ending the copy, so "a=b" becomes
    // "ab". The input holds up to kMaxInput characters, plus the final zero.
    for (const char* c = text; c && *c && m_inputLength < kMaxInput; ++c)
        if (AcceptedConsoleChar(static_cast<unsigned char>(*c))) {
            m_input[m_inputLength++] = *c;
            m_input[m_inputLength] = 0;
        }
}

int32_t CConsole::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    if (type == _CKVEVT_TOGGLE_CONSOLE_) {
        m_open = m_open ? 0 : 1;
        // The height is set on closing as well; it falls to 0 with the next event that finds the
        // console closed.
        m_height = kShownHeight;
        return 0;
    }
    if (!m_open) {
        m_height = 0;
        return 0;
    }
    if (type != _CKVEVT_KEYUP_)
        return 0;
    const int32_t code = ui::EventCode(event);
    switch (code) {
    case 1:
        // m_recall is 0 while nothing is recalled, and 1 stands for the newest typed line. This
        // key steps towards older lines and stops at the oldest, the next one steps back and stops
        // at 1.
        if (m_commandCount > 0 && m_recall < m_commandCount)
            RecallTypedLine(++m_recall);
        break;
    case 2:
        if (m_recall > 1)
            RecallTypedLine(--m_recall);
        break;
    case 8:
        if (m_inputLength > 0)
            m_input[--m_inputLength] = 0;
        break;
    case 13: {
        // "load" starts a new game, whose console replaces this one.
        const CConsole* self = this;
        Execute();
        // By now this object may have been deleted, so the comparison uses the local copy of the
        // pointer and the return comes before any member is touched.
        if (g_console != self)
            return 3;
        m_recall = 0;
        m_inputLength = 0;
        m_input[0] = 0;
        break;
    }
    default:
        if (m_inputLength < kMaxInput && AcceptedConsoleChar(code & 0xFF) && (code & 0xFF) != 0) {
            m_input[m_inputLength++] = static_cast<char>(code & 0xFF);
            m_input[m_inputLength] = 0;
        }
        break;
    }
    // While the console is open, each key release gets this answer, including those that changed
    // nothing.
    return 3;
}

void CConsole::Draw()
{
    CImage* back = CScreen::backBuffer;
    if (m_height != kShownHeight || !back || !m_font)
        return;
    back->DarkenRect(plat::Rect{0, 0, GetScreenWidth() / 2, kShownHeight});
    const int32_t h = m_font->line_height;
    char input[kMaxInput + 16];
    // The doubled percent sign leaves a colour code, "%070", in front of the typed text.
    std::snprintf(input, sizeof input, "%%070%s", m_input);
    const int32_t end = m_font->DrawText(input, 0, kShownHeight - h, back, 0xFFFF);
    int32_t i = 0;
    for (int32_t y = kShownHeight - h; y > h; y -= h)
        if (i < m_lineCount) {
            m_font->DrawText(m_lines[i].text, 0, kShownHeight - (i + 2) * h, back, 0xFFFF);
            ++i;
        }
    ++m_blinkCounter;
    // The cursor is left out for four drawings and shown for the next four, as bit 4 of the
    // counter changes.
    if (!(m_blinkCounter & 4))
        return;
    uint8_t* pixels = back->Lock();
    if (!pixels)
        return;
    const int32_t pitch = GetScreenPitch();
    for (int32_t row = m_height - 8; row < m_height; ++row)
        for (int32_t x = end; x < end + 8; ++x)
            if (row >= 0 && row < GetScreenHeight() && x >= 0 && x < GetScreenWidth()) {
                const uint16_t colour = 0xF81F;
                std::memcpy(pixels + row * pitch + x * 2, &colour, 2);
            }
    back->Unlock();
}

// Reads a line in the manner of sscanf, with %s and %d only, and puts words and numbers into
// separate lists in the order found. "add 12 x" with "%s %d %d" gives the word "add", the number
// 12 and a count of 2, because x is no number.
ConsoleFields ScanConsoleLine(const char* line, const char* format)
{
    ConsoleFields fields;
    const char* in = line ? line : "";
    bool anyInput = false;
    for (const char* f = format; *f; ++f) {
        if (std::isspace(static_cast<unsigned char>(*f))) {
            while (std::isspace(static_cast<unsigned char>(*in)))
                ++in;
            continue;
        }
        // Any other character in the format ends the scan, so literal text is not matched.
        if (*f != '%' || (f[1] != 's' && f[1] != 'd'))
            break;
        const char kind = f[1];
        ++f;
        while (std::isspace(static_cast<unsigned char>(*in)))
            ++in;
        if (!*in)
            break;
        anyInput = true;
        if (kind == 's') {
            const char* start = in;
            while (*in && !std::isspace(static_cast<unsigned char>(*in)))
                ++in;
            fields.words.emplace_back(start, in);
        } else {
            const char* start = in;
            if (*in == '+' || *in == '-')
                ++in;
            if (!std::isdigit(static_cast<unsigned char>(*in)))
                break;
            long long value = 0;
            while (std::isdigit(static_cast<unsigned char>(*in))) {
                // Digits past the limit are consumed but no longer added, so the value stays far
                // below what a long long can hold. The clamp below then makes 2147483647 of
                // "99999999999", and -2147483647 is the lowest result.
                if (value < 0x7FFFFFFFLL)
                    value = value * 10 + (*in - '0');
                ++in;
            }
            if (*start == '-')
                value = -value;
            fields.numbers.push_back(static_cast<int32_t>(value < -0x7FFFFFFFLL ? -0x7FFFFFFFLL
                                                          : value > 0x7FFFFFFFLL ? 0x7FFFFFFFLL : value));
        }
        ++fields.count;
    }
    // An empty or blank line gives -1, while a line whose first field does not fit, such as "x"
    // for "%d", gives 0.
    if (fields.count == 0 && !anyInput)
        fields.count = -1;
    return fields;
}
