// The event window's and the decisions page's pictures and texts, with the texts of the decisions
// the windows' tests read (events 9201 to 9205).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Canvases that start out in this colour keep it wherever nothing is painted, and those pixels are
// the see-through ones. A face colour must therefore never equal it exactly.
constexpr Rgb kKey{0, 255, 0};
constexpr Rgb kParchment{226, 214, 180};
constexpr Rgb kInk{96, 78, 50};

// Each value is both a picture's height and part of its file name (64 gives paper_400_64.bmp), so
// editing one creates a differently named file rather than resizing a picture. The steps are
// uneven, so a height cannot be worked out from its position.
constexpr int32_t kPaperHeights[] = {64,  96,  128, 176, 208, 224, 240, 256, 288, 320, 368, 384,
                                     432, 464, 488, 528, 576, 624, 672, 736, 800, 864, 928, 992};

bool Paper(int32_t h)
{
    Canvas c(400, h, kParchment);
    c.Outline(0, 0, 400, h, kInk);
    // The inner line sits 4 pixels inside the edge on all sides, so h must be well above 8; the
    // smallest sheet, 64, has it from 4 to 60.
    c.Outline(4, 4, 396, h - 4, {190, 172, 130});
    return c.SaveAs("gfx/interface/paper_400_" + std::to_string(h) + ".bmp");
}

/** Frames side by side: normal, highlighted, pressed, disabled. */
bool SortButton(const std::string& file, Rgb mark)
{
    // Four frames of 24 x 24, frame k starting at x = k * 24. The dark fill stays visible as a
    // thin border, because each face is painted one pixel inside its frame: frame 2 from 49 to 71.
    Canvas c(96, 24, {40, 36, 28});
    const Rgb faces[4] = {{84, 80, 62}, {110, 104, 80}, {140, 120, 60}, {90, 90, 90}};
    for (int32_t k = 0; k < 4; ++k) {
        c.Rect(k * 24 + 1, 1, k * 24 + 23, 23, faces[k]);
        // The mark keeps its colour in all four frames; only the face behind it shows the button's
        // state.
        c.Rect(k * 24 + 7, 7, k * 24 + 17, 17, mark);
    }
    return c.SaveAs("gfx/interface/" + file);
}

/** A decision's picture lies over the left end of its plate; the rest is see-through. */
bool DecisionPicture(const std::string& name, Rgb body)
{
    // Same size as one frame of plate_decision.bmp (896 / 4 = 224). Laid over each other at one
    // origin, the body here (x 6 to 46) stays clear of the icon in icon_decision.bmp (x 194 to
    // 214).
    Canvas c(224, 52, kKey);
    c.Rect(6, 18, 46, 48, body);
    c.Outline(6, 18, 46, 48, kInk);
    return c.SaveAs("gfx/events_pics/" + name + ".bmp");
}

}  // namespace

bool WriteEventWindowPictures()
{
    // Each save below is written as "call && ok", with the call first. Turned round, the first
    // failure would short-circuit the rest and leave the later pictures unwritten.
    bool ok = true;
    for (int32_t h : kPaperHeights)
        ok = Paper(h) && ok;
    {
        Canvas c(24, 56, kKey);
        c.Outline(6, 0, 18, 50, {150, 150, 160});
        c.Outline(9, 6, 15, 44, {120, 120, 130});
        ok = c.SaveAs("gfx/interface/paperclip.bmp") && ok;
    }
    {
        Canvas c(400, 56, {236, 232, 220});
        c.Rect(16, 10, 384, 34, {40, 40, 40});
        c.Rect(16, 42, 384, 44, {40, 40, 40});
        ok = c.SaveAs("gfx/interface/news_header.bmp") && ok;
    }
    {
        // Normal, highlighted, pressed, disabled; the corners are see-through.
        Canvas c(896, 52, kKey);
        const Rgb faces[4] = {{206, 192, 150}, {222, 208, 166}, {186, 170, 128}, {170, 170, 170}};
        for (int32_t k = 0; k < 4; ++k) {
            // Two overlapping rectangles make the cut corners: this one is full height but 2
            // pixels narrower at each side, the next full width but 2 pixels shorter at top and
            // bottom. What neither covers is a 2 x 2 block in each corner, left in the key colour.
            c.Rect(k * 224 + 2, 0, k * 224 + 222, 52, faces[k]);
            c.Rect(k * 224, 2, k * 224 + 224, 50, faces[k]);
            c.Outline(k * 224 + 2, 1, k * 224 + 222, 51, kInk);
        }
        ok = c.SaveAs("gfx/interface/plate_decision.bmp") && ok;
    }
    {
        // Frame 0 can be taken (green), frame 1 cannot (red); the icon sits at the plate's right end.
        Canvas c(448, 52, kKey);
        c.Rect(194, 18, 214, 38, {40, 150, 60});
        // 224 is the width of one frame, so the red icon has the same place in frame 1 as the
        // green one in frame 0, and switching frames does not move it.
        c.Rect(224 + 194, 18, 224 + 214, 38, {170, 50, 40});
        ok = c.SaveAs("gfx/interface/icon_decision.bmp") && ok;
    }
    ok = SortButton("button_sort_alphabetic.bmp", {220, 220, 220}) && ok;
    ok = SortButton("button_sort_date.bmp", {200, 170, 80}) && ok;
    ok = SortButton("button_sort_status.bmp", {80, 170, 90}) && ok;
    ok = DecisionPicture("decisions_empty", {180, 170, 140}) && ok;
    ok = DecisionPicture("decision_reserves", {90, 110, 70}) && ok;
    ok = DecisionPicture("decision_envoys", {70, 90, 130}) && ok;
    {
        // The tall picture that makes the window's text panes shorter.
        Canvas c(368, 160, {120, 110, 90});
        c.Outline(0, 0, 368, 160, kInk);
        c.Rect(40, 40, 328, 120, {160, 140, 100});
        ok = c.SaveAs("gfx/events_pics/532.bmp") && ok;
    }
    return ok;
}

std::vector<std::pair<const char*, const char*>> EventWindowTextRows()
{
    // WriteFrontEndFiles passes each pair to TextRow, which puts the text into ten columns split
    // by semicolons. A text with a semicolon or a line break in it would shift or break its row.
    // The "%s" is copied as it stands.
    return {
        {"EVENTBUTTON_INFO", "Hover over a choice to see what it does."},
        {"CANCEL_DECISION_BTN", "Not now"},
        {"CANCEL_DECISION_TEXT", "Close the window and keep the decision for later."},
        {"DECISION_TITLE", "%s"},
        {"DECISIONS_LIST", "Decisions"},
        {"DECISION_ACTIVE_IRO", "We can take this decision now."},
        {"DECISION_INACTIVE_IRO", "We cannot take this decision yet."},
        {"PRLI_NAME_IRO", "Sort by name"},
        {"DCLI_DATE_IRO", "Sort by date"},
        {"DCLI_STATUS_IRO", "Sort by status"},
        {"EVT_9201_NAME", "Call Up the Reserves"},
        {"EVT_9201_DESC", "The reserve lists are long and the barracks empty."},
        {"EVT_9201_DECISION", "Fill the barracks while the year is young."},
        {"EVT_9201_A", "Call them up"},
        {"EVT_9202_NAME", "Envoys to the Neighbours"},
        {"EVT_9202_DESC", "Our embassies ask for more envoys."},
        {"EVT_9202_A", "Send them"},
        {"EVT_9203_NAME", "A New Rail Line"},
        {"EVT_9203_DESC", "The engineers have drawn a line to the coast."},
        {"EVT_9203_A", "Lay the rails"},
        {"EVT_9204_NAME", "The Exhibition"},
        {"EVT_9204_DESC", "The capital wants to show the world its factories."},
        {"EVT_9204_A", "Open it"},
        {"EVT_9205_NAME", "The Old Treaty"},
        {"EVT_9205_DESC", "An old treaty waits for a signature."},
        {"EVT_9205_A", "Sign it"},
    };
}
