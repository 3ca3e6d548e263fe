/*
 * Builds, moves and paints framed windows, and tracks which parts of each screen row are still
 * free. CreateFrame sizes a window and tiles nine frame pieces into its background image; Draw
 * later copies that background into the ranges still free and takes them out of the table.
 * ResetCoveredSpans therefore has to run before the first window of a pass, and the topmost window
 * must draw first. Between passes IsPointOverWindow reads what the last one left. Windows hold
 * just a pointer to a frame set and do not delete it.
 */
#include "ui/WindowBase.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/EventTypes.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Visual.h"
#include "scenario/GameSession.h"
#include "ui/InputState.h"

CFrameSet WindowFrames16 = {}, WindowFrames8 = {}, WindowFrames7 = {};
CPoint CascadePosition{300, 100};
CWindowBase* LastCreatedWindow = nullptr;

namespace {
std::vector<std::vector<CSpan>> Spans;

void FreeSet(CFrameSet& set)
{
    for (CVisual*& piece : set) {
        delete piece;
        piece = nullptr;
    }
}
}  // namespace

bool LoadFrameSet(CFrameSet& set, int32_t style)
{
    static const char* const k16[9] = {"gfx\\interface\\win_b.bmp",  "gfx\\interface\\win_bl.bmp",
                                       "gfx\\interface\\win_br.bmp", "gfx\\interface\\win_c.bmp",
                                       "gfx\\interface\\win_cl.bmp", "gfx\\interface\\win_cr.bmp",
                                       "gfx\\interface\\win_t.bmp",  "gfx\\interface\\win_tl.bmp",
                                       "gfx\\interface\\win_tr.bmp"};
    static const char* const k8[9] = {"gfx\\interface\\win8_b.bmp",  "gfx\\interface\\win8_bl.bmp",
                                      "gfx\\interface\\win8_br.bmp", "gfx\\interface\\win8_c.bmp",
                                      "gfx\\interface\\win8_cl.bmp", "gfx\\interface\\win8_cr.bmp",
                                      "gfx\\interface\\win8_t.bmp",  "gfx\\interface\\win8_tl.bmp",
                                      "gfx\\interface\\win8_tr.bmp"};
    static const char* const k7[9] = {"gfx\\interface\\tt32.bmp", "gfx\\interface\\tt31.bmp",
                                      "gfx\\interface\\tt33.bmp", "gfx\\interface\\tt22.bmp",
                                      "gfx\\interface\\tt21.bmp", "gfx\\interface\\tt23.bmp",
                                      "gfx\\interface\\tt12.bmp", "gfx\\interface\\tt11.bmp",
                                      "gfx\\interface\\tt13.bmp"};
    const char* const* names = style == 16 ? k16 : style == 8 ? k8 : style == 7 ? k7 : nullptr;
    if (!names)
        return false;
    CPalette* palette = GetPalette("dialogue.act");
    FreeSet(set);
    for (int i = 0; i < 9; ++i) {
        set[i] = new CVisual(names[i]);
        set[i]->SetPalette(palette);
    }
    return true;
}

void LoadWindowFrames(int32_t style)
{
    // An unknown style selects WindowFrames7 here, yet LoadFrameSet turns the style down before
    // touching the set.
    LoadFrameSet(style == 16 ? WindowFrames16 : style == 8 ? WindowFrames8 : WindowFrames7, style);
}

void FreeFrameSet(CFrameSet& set) { FreeSet(set); }

void FreeWindowFrames()
{
    FreeSet(WindowFrames16);
    FreeSet(WindowFrames8);
    FreeSet(WindowFrames7);
}

void ResetCoveredSpans()
{
    // A negative height would turn into a huge size_t, hence the lower bound of 0. At 1024 pixels
    // wide each row starts as the single span {0, 2046}.
    const int32_t rows = std::max(0, GetScreenHeight());
    Spans.assign(size_t(rows), std::vector<CSpan>{CSpan{0, 2 * (GetScreenWidth() - 1)}});
}

void FreeCoveredSpans() { Spans.clear(); }

bool IsPointOverWindow(int32_t px, int32_t py)
{
    if (px < 0 || py < 0 || px >= GetScreenWidth() || py >= static_cast<int32_t>(Spans.size()))
        return false;
    // Both ends of a span count as free. With a window from x 100 to 300 taken out of the row, px
    // 150 gives offset 300, between {0, 200} and {600, 2046}, so the point is covered.
    for (const CSpan& s : Spans[size_t(py)])
        if (s.start <= 2 * px && 2 * px <= s.end)
            return false;
    return true;
}

int32_t CoveredSpanCount(int32_t row)
{
    return row >= 0 && row < static_cast<int32_t>(Spans.size()) ? static_cast<int32_t>(Spans[size_t(row)].size()) : 0;
}

CSpan CoveredSpan(int32_t row, int32_t index)
{
    if (index < 0 || index >= CoveredSpanCount(row))
        return CSpan{0, 0};
    return Spans[size_t(row)][size_t(index)];
}

CWindowBase::CWindowBase() : CDrawable("d") {}

CWindowBase::CWindowBase(CPoint* position, int32_t newWidth, int32_t newHeight, int32_t style) : CDrawable("d")
{
    if (position) {
        const int32_t sw = GetScreenWidth(), sh = GetScreenHeight();
        position->x = std::max(position->x, 256);
        if (position->x + newWidth / 2 > sw)
            position->x = sw - newWidth / 2;
        position->y = std::max(position->y, 32);
        if (position->y + newHeight > sh)
            position->y = sh - newHeight;
    }
    CreateFrame(position, newWidth, newHeight, style, 255, 0);
}

CWindowBase::~CWindowBase()
{
    delete content;
    delete background;
    if (LastCreatedWindow == this)
        LastCreatedWindow = nullptr;
}

// Can run again on the same window: the old content and background are deleted, so pointers into
// them go stale. When the constructor calls this, the virtual ComposeFrame resolves to this
// class's version even for a derived window.
void CWindowBase::CreateFrame(CPoint* position, int32_t newWidth, int32_t newHeight, int32_t style, uint16_t tint,
                              uint8_t tinted)
{
    drag_armed = drop_shadow = pinned = 0;
    tile = style == 16 ? 16 : 8;
    frames = style == 16 ? WindowFrames16 : style == 8 ? WindowFrames8 : WindowFrames7;
    delete content;
    content = new CVisualContainer;
    // Integer division drops what lies past the last whole tile: with tile 8, 203 becomes 200, and
    // 10 is first raised to 24. ComposeFrame relies on whole tiles.
    width = std::max(3 * tile, newWidth) / tile * tile;
    height = std::max(3 * tile, newHeight) / tile * tile;
    delete background;
    background = new CImage(width, height, 16, CImageBase::kSystem);
    if (position) {
        x = position->x;
        y = position->y;
    } else {
        // Each unplaced window opens 8 pixels further right and down. x runs from 300 to 700; the
        // next step gives 708 and starts over at (300, 100). A tutorial game fixes the place but
        // still advances the cascade.
        x = CascadePosition.x;
        y = CascadePosition.y;
        if (GameSession && IsTutorialGame()) {
            x = 8;
            y = 50;
        }
        CascadePosition.x += 8;
        CascadePosition.y += 8;
        if (CascadePosition.x > 700)
            CascadePosition = CPoint{300, 100};
        if (newHeight + y > 700)
            y = 700 - newHeight;
    }
    if (!ui::LeftHeld())
        drag_armed = 1;
    // Tinting comes before ComposeFrame because the background is a copy of the pieces' pixels;
    // windows composed earlier keep their colours. The centre piece, 3, is not in the list and
    // stays untinted.
    if (tinted) {
        // The border pieces are shared by every window of the style: the tint stays for all.
        for (int i : {7, 8, 1, 2, 6, 0, 4, 5}) {
            CVisual* piece = frames[i];
            if (!piece || !piece->image || piece->image->bits_per_pixel != 16)
                continue;
            CImage* img = piece->image;
            uint8_t* pixels = img->Lock();
            if (!pixels)
                continue;
            for (int32_t py = 0; py < img->height; ++py) {
                uint16_t* row = reinterpret_cast<uint16_t*>(pixels + ptrdiff_t(py) * img->pitch);
                for (int32_t px = 0; px < img->width; ++px)
                    if (row[px] != 0x0000 && row[px] != 0x2104 && row[px] != 0x07E0)
                        row[px] = tint;
            }
            img->Unlock();
        }
    }
    ComposeFrame();
    LastCreatedWindow = this;
}

void CWindowBase::ComposeFrame()
{
    if (!frames || !background)
        return;
    // c and r are the indexes of the last column and row. For 200 pixels in tiles of 8, c is 24:
    // the corners sit at 0 and 192, and i from 1 to 23 fills between them.
    const int32_t t = tile, c = width / t - 1, r = height / t - 1;
    auto put = [&](int piece, int32_t px, int32_t py) {
        if (CVisual* v = frames[piece]) {
            // Pieces are shared between windows, so the target each had before is put back after
            // the copy.
            CImage* old = v->target;
            v->SetTarget(background);
            v->DrawAt(px, py);
            v->SetTarget(old);
        }
    };
    put(7, 0, 0);
    put(8, width - t, 0);
    for (int32_t i = 1; i <= c - 1; ++i)
        put(6, t * i, 0);
    put(1, 0, height - t);
    put(2, width - t, height - t);
    for (int32_t i = 1; i <= c - 1; ++i)
        put(0, t * i, height - t);
    for (int32_t j = 1; j <= r - 1; ++j) {
        put(4, 0, t * j);
        put(5, width - t, t * j);
        for (int32_t i = 1; i <= c - 1; ++i)
            put(3, t * i, t * j);
    }
}

void CWindowBase::ClampToScreen()
{
    // std::clamp needs a lower bound not above the upper one. The inner max ensures that, and a
    // window larger than the screen lands at 0.
    x = std::clamp(x, 0, std::max(0, GetScreenWidth() - width - 1));
    y = std::clamp(y, 0, std::max(0, GetScreenHeight() - height - 1));
}

int32_t CWindowBase::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    if (type == _CKVEVT_CLOSEALLWINDOWS_)
        return 1;
    const CPoint mouse = ui::MouseNow();
    int32_t answer = content ? content->HandleEvent(event) : 0;
    if (answer == 0) {
        // Tested before ContainsPoint, so a fast mouse that has left the window still drags it. A
        // press at (150, 120) on a window at (100, 100) gives the grab offset (50, 20); the mouse
        // at (160, 125) then puts the window at (110, 105).
        if (type == _CKVEVT_MOUSELBHELD_ && drag_armed == 1 && ui::LeftHeld() && !pinned) {
            x = std::min(std::max(0, mouse.x - grab_x), GetScreenWidth() - width - 1);
            y = std::min(std::max(0, mouse.y - grab_y), GetScreenHeight() - height - 1);
            answer = 3;
        } else if (ContainsPoint(mouse.x, mouse.y)) {
            if (type == _CKVEVT_MOUSEMOVE_ || type == _CKVEVT_MOUSELBDOUBLECLICK_) {
                answer = 3;
            } else if (type == _CKVEVT_MOUSELBUP_) {
                answer = 3;
                drag_armed = 0;
            } else if (type == _CKVEVT_MOUSELBDOWN_) {
                answer = 2;
                if (ui::LeftHeld()) {
                    drag_armed = 1;
                    grab_x = mouse.x - x;
                    grab_y = mouse.y - y;
                }
            }
        }
    }
    // Runs whatever the answer was, so a release outside the window or over its content ends the
    // drag too.
    if (!ui::LeftHeld())
        drag_armed = 0;
    return answer;
}

int32_t CWindowBase::Draw(int32_t argument)
{
    const int32_t sh = GetScreenHeight();
    int32_t top = y, bottom = y + height;
    if (top >= sh - 1 || bottom <= 0)
        return 0;
    CImage* back = CScreen::backBuffer;
    // The table must have been reset for the current screen height; otherwise indexing it by row
    // could run past its end.
    if (!back || !background || Spans.size() < size_t(std::max(0, sh)))
        return 0;
    // Rows above the screen are skipped in the source as well: at y -10, screen row 0 reads
    // background row 10.
    const int32_t skipped = top < 0 ? -top : 0;
    top = std::max(0, top);
    bottom = std::min(bottom, sh - 1);
    uint8_t* src = background->Lock();
    uint8_t* dst = back->Lock();
    if (src && dst) {
        const uint16_t shadeKey = RgbToPixel16(35, 35, 35), shadeMask = RgbToPixel16(63, 63, 63);
        const int32_t a = 2 * x, b = 2 * (x + width);
        const int32_t backBytes = 2 * back->width;
        for (int32_t row = top; row < bottom && row < back->height; ++row) {
            const int32_t srcRow = row - top + skipped;
            const uint16_t* from = reinterpret_cast<const uint16_t*>(src + ptrdiff_t(srcRow) * background->pitch);
            uint16_t* to = reinterpret_cast<uint16_t*>(dst + ptrdiff_t(row) * back->pitch);
            auto paint = [&](int32_t lo, int32_t hi) {
                // Byte offsets kept inside the back buffer's row and the window's.
                lo = std::max({lo, a, 0});
                hi = std::min({hi, b, backBytes});
                for (int32_t off = lo & ~1; off < hi; off += 2) {
                    const uint16_t p = from[(off - a) / 2];
                    uint16_t& s = to[off / 2];
                    // A key pixel shades what the back buffer already holds: the shift quarters
                    // each channel, so 31 becomes 7, and the mask drops bits that slid in from the
                    // neighbouring channel.
                    s = p == shadeKey ? static_cast<uint16_t>((s >> 2) & shadeMask) : p;
                }
            };
            std::vector<CSpan> next;
            for (const CSpan& span : Spans[size_t(row)]) {
                const int32_t s = span.start, e = span.end;
                // The cases cut the window's range from a to b out of each free span. With a 200
                // and b 600, {0, 500} shrinks to {0, 200}, {300, 500} is used up, and {700, 900}
                // is kept whole.
                if (a > s && b < e) {
                    next.push_back({s, a});
                    next.push_back({b, e});
                    paint(a, b);
                } else if (a > s && b >= e) {
                    if (a < e) {
                        next.push_back({s, a});
                        paint(a, e);
                    } else {
                        next.push_back(span);
                    }
                } else if (a <= s && s < b && b < e) {
                    next.push_back({b, e});
                    paint(s, b);
                } else if (a <= s && b >= e) {
                    paint(s, e);
                } else {
                    next.push_back(span);
                }
            }
            Spans[size_t(row)] = std::move(next);
        }
    }
    if (dst)
        back->Unlock();
    if (src)
        background->Unlock();
    // The strips neither consult the span table nor take from it, so a window drawn later can
    // paint over them. For a window at (100, 100), 200 by 80, the left strip runs from (92, 108)
    // to (100, 188).
    if (drop_shadow) {
        back->DarkenRect(plat::Rect{x - 8, y + 8, x, y + height + 8});
        back->DarkenRect(plat::Rect{x, y + height, x + width - 8, y + height + 8});
    }
    if (content)
        content->Draw(argument);
    return 0;
}
