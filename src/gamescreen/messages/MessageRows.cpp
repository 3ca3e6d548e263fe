/*
 * Wraps message text into lines and serves the two kinds of list row built on them. The
 * constructor does the wrapping once, and height, hit test and drawing then work from the stored
 * lines, so a row does not adapt to a later change of width or font. The history row acts on
 * events itself, opening the setup box or jumping to where the entry leads. The settings row only
 * records a click in a flag and draws itself by that flag.
 */
#include "gamescreen/messages/MessageRows.h"

#include <cstring>

#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "gamescreen/messages/MessagePopups.h"
#include "gamescreen/messages/MessageSetupBox.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Visual.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"

namespace {
// Without a font each text measures 0, so wrapping by width has nothing to go on.
int32_t WidthIn(const CBitmapFont* font, const char* text) { return font ? font->GetTextWidth(text) : 0; }

// A bounded text being built; what would pass the bound is refused, never written.
struct BoundedText {
    // The buffer is sized for kLineLimit whatever the limit, so a limit must not be larger than
    // that.
    explicit BoundedText(int32_t limit) : limit(limit) { text[0] = '\0'; }
    bool Add(char c)
    {
        if (length >= limit)
            return false;
        // The terminator is rewritten after each character, so text can be measured or copied at
        // any moment.
        text[length++] = c;
        text[length] = '\0';
        return true;
    }
    void Clear()
    {
        length = 0;
        text[0] = '\0';
    }
    int32_t limit;
    int32_t length = 0;
    char text[CMessageRow::kLineLimit + 1];
};
}  // namespace

// wrap_width and font are set in the initialiser list because Wrap reads both. A width of 500
// wraps at 480.
CMessageRow::CMessageRow(CBitmapFont* rowFont, const char* text, const char* iconName, int32_t width)
    : wrap_width(width - 20), font(rowFont)
{
    SetIcon(iconName);
    Wrap(text ? text : "");
}

CMessageRow::~CMessageRow()
{
    // The lines are arrays made in CloseLine, hence delete[].
    for (auto* n = m_lines.head; n; n = n->next)
        delete[] n->value;
    m_lines.RemoveAll();
    delete icon;
}

void CMessageRow::SetIcon(const char* imageName)
{
    delete icon;
    icon = imageName ? new CVisual(imageName) : nullptr;
}

// Must use the same step per line as DrawLines: three lines in a font 14 high take 3 * 15 = 45
// pixels.
int32_t CMessageRow::GetHeight() const { return m_lines.GetCount() * ((font ? font->line_height : 0) + 1); }

bool CMessageRow::IsOnRow(int32_t px, int32_t py) const
{
    // Adding 20 gives back the full width that the constructor reduced.
    return py >= y && py <= y + GetHeight() && px >= x && px <= x + wrap_width + 20;
}

// Stores a copy because the caller reuses its buffer for the next line.
void CMessageRow::CloseLine(const char* line)
{
    const size_t n = std::strlen(line);
    char* copy = new char[n + 1];
    std::memcpy(copy, line, n + 1);
    m_lines.AddTail(copy);
}

// Collects a word, then moves it to the line if it fits. At 10 pixels a character and a wrap width
// of 100, "abcd efgh ijk" gives "abcd ", "    efgh " and "    ijk": the second word brings the
// width to exactly 100, which already counts as too wide. Continuation lines start with four
// spaces.
void CMessageRow::Wrap(const char* text)
{
    BoundedText word(kWordLimit);
    BoundedText line(kLineLimit);
    const auto startIndented = [&] {
        line.Clear();
        for (int i = 0; i < 4; ++i)
            line.Add(' ');
    };
    const auto append = [&](const BoundedText& w) {
        for (int32_t i = 0; i < w.length; ++i)
            if (!line.Add(w.text[i])) {
                // A line at its bound goes on as an indented line of its own.
                CloseLine(line.text);
                startIndented();
                // The refused character is added again here, so none is lost at the bound.
                line.Add(w.text[i]);
            }
    };
    const auto endWord = [&] {
        if (WidthIn(font, word.text) + WidthIn(font, line.text) >= wrap_width) {
            CloseLine(line.text);
            startIndented();
        }
        append(word);
        word.Clear();
    };
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ') {
            // The space belongs to the word before it and counts in its width.
            word.Add(' ');
            endWord();
        } else if (c == '\n' || c == '\r') {
            // A line break in the text ends the line, and the next one starts without the indent.
            // Two breaks in a row leave an empty line between them.
            if (WidthIn(font, word.text) + WidthIn(font, line.text) < wrap_width) {
                append(word);
                CloseLine(line.text);
            } else {
                CloseLine(line.text);
                startIndented();
                append(word);
                CloseLine(line.text);
            }
            word.Clear();
            line.Clear();
        } else {
            if (word.length >= kWordLimit)
                endWord();  // a word at its bound is cut there
            word.Add(c);
        }
    }
    // The last word has no space after it to end it. Text that ends with a line break adds no
    // extra line, because the line is empty by then.
    endWord();
    if (line.length > 0)
        CloseLine(line.text);
}

void CMessageRow::DrawLines(uint16_t rowColour, const plat::Rect* clip)
{
    if (!font)
        return;
    int32_t lineY = y;
    for (auto* n = m_lines.head; n; n = n->next) {
        font->DrawText(n->value, x + 20, lineY, CScreen::backBuffer, rowColour, clip);
        lineY += font->line_height + 1;
    }
}

CHistoryLogRow::CHistoryLogRow(CBitmapFont* rowFont, const char* text, const char* iconName, int32_t width,
                               int32_t rowColour)
    : CMessageRow(rowFont, text, iconName, width),
      text_colour(rowColour == -1 ? RgbToPixel16(208, 232, 248) : static_cast<uint16_t>(rowColour))
{
}

// Mouse releases and double clicks on the row answer 3 even when they lead nowhere, such as a
// right click on a line of type -1. A double click tries the province first, then the object, then
// the page.
int32_t CHistoryLogRow::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    if (type != _CKVEVT_MOUSERBUP_ && type != _CKVEVT_MOUSELBUP_ && type != _CKVEVT_MOUSELBDOUBLECLICK_)
        return 0;
    const CPoint mouse = ui::MouseNow();
    if (!IsOnRow(mouse.x, mouse.y))
        return 0;
    if (type == _CKVEVT_MOUSERBUP_) {
        if (message_type != -1)
            new CMessageSetupBox(message_type, mouse);
        return 3;
    }
    if (type == _CKVEVT_MOUSELBDOUBLECLICK_ && entry) {
        if (entry->province != -1) {
            if (IsProvinceIdInMap(entry->province)) {
                const CProvince* province = GetProvince(uint32_t(entry->province));
                CenterMapView(province->center_position[0], province->center_position[1]);
                InvalidateMap();
            }
        } else if (!(entry->object == kNullId)) {
            // An entry with an object and page 19 does nothing on a double click.
            if (entry->sidebarPage != 19)
                GoToMessageObject(message_type, entry->sidebarPage, entry->object);
        } else if (entry->sidebarPage != -1 && HumanCountry) {
            HumanCountry->ShowSidebarWindow(uint32_t(entry->sidebarPage));
        }
    }
    return 3;
}

int32_t CHistoryLogRow::Draw(int32_t)
{
    uint16_t shown = text_colour;
    // White marks a selected line that leads somewhere, judged by its province or page; an object
    // alone does not count.
    if (selected && entry && (entry->province != -1 || entry->sidebarPage != -1))
        shown = RgbToPixel16(255, 255, 255);
    if (icon) {
        icon->SetPosition(x, y + 1);
        icon->Draw(0);
    }
    DrawLines(shown, nullptr);
    return 0;
}

CMessageSettingsRow::CMessageSettingsRow(CBitmapFont* rowFont, const char* text, const char* iconName, int32_t width)
    : CMessageRow(rowFont, text, iconName, width)
{
}

int32_t CMessageSettingsRow::HandleEvent(CKVEvent* event)
{
    if (ui::EventType(event) == _CKVEVT_MOUSELBUP_) {
        const CPoint mouse = ui::MouseNow();
        // The click is only noted, and the answer stays 0, so the event is not reported as
        // handled.
        if (IsOnRow(mouse.x, mouse.y))
            m_clicked = 1;
    }
    return 0;
}

int32_t CMessageSettingsRow::Draw(int32_t)
{
    uint16_t shown = RgbToPixel16(208, 232, 248);
    // A clicked row stays white even while it is selected; yellow shows only for a selected row
    // not yet clicked.
    if (m_clicked)
        shown = RgbToPixel16(255, 255, 255);
    else if (selected)
        shown = RgbToPixel16(255, 255, 0);
    // The icon is drawn without a clip rectangle, so it is left out when its line would pass the
    // bottom: at y 90 with a font 14 high, 104 is beyond a bottom of 100. The clip must be set
    // before drawing, as it starts with all edges at 0.
    if (icon && y + (font ? font->line_height : 0) <= clip.bottom) {
        icon->SetPosition(x, y + 1);
        icon->Draw(0);
    }
    DrawLines(shown, &clip);
    return 0;
}
