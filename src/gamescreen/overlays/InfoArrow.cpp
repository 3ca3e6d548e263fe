/*
 * Shows an arrow, with an optional text box, that points at a province on the map, a screen point,
 * a visual or an interface button. HandleEvent does the placing: it chooses between the map and a
 * fixed target, works out position and angle anew from the current view or target, and returns 1
 * when the arrow is finished. Draw then repaints the arrow image from that angle, so an event must
 * have been handled before the picture is right. Angles are whole degrees, clockwise from straight
 * up, in both steps.
 */
#include "gamescreen/overlays/InfoArrow.h"

#include <algorithm>
#include <cmath>

#include "core/Point.h"
#include "core/Rounding.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Visual.h"
#include "map/WorldMap.h"
#include "ui/input/FramedBox.h"

namespace {

constexpr double kArrowPi = 3.14159265358979323846;

struct ArrowCorner {
    int32_t x, y;
};

/** (px, py) turned clockwise by the angle (screen y grows downwards). */
ArrowCorner RotatedArrowCorner(int32_t px, int32_t py, int32_t degrees)
{
    const double a = degrees * kArrowPi / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    // The corner (0, -24), straight up, turned by 90 degrees has s = 1 and c = 0 and becomes (24,
    // 0), pointing right.
    return {RoundHalfEven(px * c - py * s), RoundHalfEven(px * s + py * c)};
}

/** Fills a triangle of an 8-bit image with one palette index. */
void FillArrowTriangle(uint8_t* pixels, int32_t pitch, int32_t w, int32_t h, ArrowCorner a, ArrowCorner b, ArrowCorner c,
                  uint8_t colour)
{
    // The bounding box is cut to the image, so no pixel outside it is written; for a triangle
    // wholly outside, the start lies past the end and the loops do nothing.
    const int32_t x0 = std::max(0, std::min({a.x, b.x, c.x})), x1 = std::min(w - 1, std::max({a.x, b.x, c.x}));
    const int32_t y0 = std::max(0, std::min({a.y, b.y, c.y})), y1 = std::min(h - 1, std::max({a.y, b.y, c.y}));
    auto edge = [](ArrowCorner p, ArrowCorner q, int32_t x, int32_t y) {
        return int64_t(q.x - p.x) * (y - p.y) - int64_t(q.y - p.y) * (x - p.x);
    };
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const int64_t e0 = edge(a, b, x, y), e1 = edge(b, c, x, y), e2 = edge(c, a, x, y);
            // Accepting all signs alike makes the corners' order irrelevant. Zero counts as
            // inside, so two triangles that share an edge leave no gap between them.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                pixels[ptrdiff_t(y) * pitch + x] = colour;
        }
}

}  // namespace

int32_t ArrowAngle(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    const double dx = double(toX) - fromX, dy = double(toY) - fromY;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // asin covers -90 to 90 degrees, the right half, and targets to the left are mirrored below.
    // Adding 90 makes up 0, right 90, down 180 and left 270. Equal points would divide by zero, so
    // they take 0 and end up as 90.
    double degrees = dist > 0 ? std::asin(dy / dist) * 180.0 / kArrowPi : 0.0;
    if (fromX > toX)
        degrees = 180.0 - degrees;
    return TruncateToInt(degrees + 90.0);
}

CInfoArrow::CInfoArrow(int32_t pointX, int32_t pointY, const char* text) : CInfoElement("info-arrow")
{
    MakeArrowImage();
    if (text)
        MakeTextBox(text);
    SetTargetPoint(pointX, pointY);
}

CInfoArrow::CInfoArrow(int32_t provinceId, int32_t newValue)
    : CInfoElement("info-arrow"), province(provinceId), value(newValue)
{
    MakeArrowImage();
    AimAtProvince();
}

CInfoArrow::~CInfoArrow()
{
    delete arrow;
    delete text_box;
}

void CInfoArrow::MakeArrowImage()
{
    arrow = new CVisual(64, 64, 8);
    arrow->SetPalette(GetPalette("arrows.act"));
    // The origin is the middle of the 64 by 64 image, the same 32 that Draw adds to the corners,
    // so the arrow turns about its position.
    arrow->SetOrigin(32, 32);
    if (arrow->image)
        arrow->image->has_key = 1;
}

void CInfoArrow::MakeTextBox(const char* text)
{
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    // Without a font the width is guessed at 8 per character plus 32, so five characters give 72,
    // and the box stays without text.
    const int32_t w = (font ? font->GetTextWidth(text) : 8 * int32_t(std::char_traits<char>::length(text))) + 32;
    const int32_t h = font ? std::max(font->line_height, 8) + 8 : 22;
    text_box = new CFramedBox(w, h, nullptr, -1, RgbToPixel16(40, 40, 48));
    if (font && text_box->image)
        font->DrawTextCentered(text, w / 2, (h - font->line_height) / 2, text_box->image, 0xFFFF);
}

void CInfoArrow::SetTargetPoint(int32_t pointX, int32_t pointY)
{
    target_point_x = pointX;
    target_point_y = pointY;
}

void CInfoArrow::AimAtProvince()
{
    CPoint centre;
    GetProvinceCenter(&centre, province);
    target_centre_x = centre.x;
    target_centre_y = centre.y;
}

int32_t CInfoArrow::HandleEvent(CKVEvent* event)
{
    if (IsFinished(event) || !arrow)
        return 1;
    // The map is used only when no button, visual or point is set; a point counts as unset when
    // both coordinates are -1.
    if (target_button == 0 && !target_visual && target_point_x == -1 && target_point_y == -1)
        return PlaceOnMap(event);
    return PlaceBesideTarget(event);
}

int32_t CInfoArrow::PlaceOnMap(CKVEvent* event)
{
    CPoint origin;
    GetViewOrigin(&origin);
    // Each zoom step doubles the map area seen: a view 800 wide covers 1600 at zoom 1. The clamp
    // keeps the shift between 0 and 3.
    const int32_t visibleW = (MapViewRect.x1 - MapViewRect.x0) << std::clamp(MapZoom, 0, 3);
    const int32_t visibleH = (MapViewRect.y1 - MapViewRect.y0) << std::clamp(MapZoom, 0, 3);
    const int32_t cx = origin.x + visibleW / 2, cy = origin.y + visibleH / 2;
    const int32_t tx = target_centre_x, ty = target_centre_y;
    const double dx = double(tx) - cx, dy = double(ty) - cy;
    const double dist = std::sqrt(dx * dx + dy * dy);
    angle = ArrowAngle(cx, cy, tx, ty);
    arrow_x = tx - origin.x;
    arrow_y = ty - origin.y;
    const int32_t boxW = text_box ? text_box->GetWidth() : 0, boxH = text_box ? text_box->GetHeight() : 0;
    int32_t boxX = arrow_x, boxY = arrow_y;
    // Near enough to be seen, the arrow backs off 32 from the target and the box's centre 132,
    // both against the pointing direction. At angle 90 the turn is 270, so (0, -32) becomes (-32,
    // 0) and the arrow stands to the left of the target.
    if (dist < visibleW / 2 + 100) {
        const ArrowCorner step = RotatedArrowCorner(0, -32, angle + 180);
        const ArrowCorner far = RotatedArrowCorner(0, -132, angle + 180);
        boxX = arrow_x + far.x - boxW / 2;
        boxY = arrow_y + far.y - boxH / 2;
        arrow_x += step.x;
        arrow_y += step.y;
    }
    // A target far outside leaves the arrow at the edge, still turned towards it: in a view 800
    // wide, x = 2000 becomes 752. The lower limit is applied last, so 32 wins in a very small
    // view.
    arrow_x = std::max(32, std::min(arrow_x, visibleW - 48));
    arrow_y = std::max(32, std::min(arrow_y, visibleH - 112));
    const int32_t screenW = GetScreenWidth();
    // On wider screens the arrow keeps out of the last 256 columns above y = 600: at a width of
    // 1024, x = 900 becomes 768.
    if (screenW > 800 && arrow_x > screenW - 256 && arrow_y < 600)
        arrow_x = screenW - 256;
    if (text_box) {
        boxX = std::max(48, std::min(boxX, visibleW - boxW - 48));
        if (boxY < 48)
            boxY = 64;
        boxY = std::min(boxY, visibleH - boxH - 112);
        text_box->SetPosition(boxX, boxY);
    }
    arrow->SetPosition(arrow_x, arrow_y);
    return arrow->HandleEvent(event);
}

int32_t CInfoArrow::PlaceBesideTarget(CKVEvent* event)
{
    const int32_t screenW = GetScreenWidth();
    InterfaceButton* button = nullptr;
    // A point takes precedence over a visual, and a visual over the button number. The button is
    // looked up at each event, so its current position is used.
    if (target_point_x == -1 && target_point_y == -1) {
        CVisual* target = target_visual;
        if (!target && HumanCountry && HumanCountry->interface_buttons)
            target = button = HumanCountry->interface_buttons->GetButton(target_button);
        if (!target)
            return 1;  // the button is gone: nothing to point at
        CPoint at;
        target->GetScreenPosition(&at);
        const int32_t w = target->GetWidth(), h = target->GetHeight();
        target_centre_x = at.x + w / 2;
        target_centre_y = at.y + h / 2;
        // The arrow goes above the target, or below it if that would leave the screen: a top of 10
        // and a height of 30 give -20, so 40 is used. The next line does the same for right and
        // left.
        arrow_y = at.y - h >= 0 ? at.y - h : at.y + h;
        arrow_x = at.x + w <= screenW ? at.x + w : at.x - w;
    } else {
        target_centre_x = target_point_x;
        target_centre_y = target_point_y;
        arrow_y = target_point_y - 32 >= 0 ? target_point_y - 32 : target_point_y + 32;
        arrow_x = target_point_x + 32 <= screenW ? target_point_x + 32 : target_point_x - 32;
    }
    if (text_box)
        text_box->SetPosition(arrow_x + 32, arrow_y - 32);
    arrow->SetPosition(arrow_x, arrow_y);
    // Measured after placing, because it runs from the arrow to the target. For the point (100,
    // 100) the arrow stands at (132, 68) and the angle is about 225, down and to the left.
    angle = ArrowAngle(arrow_x, arrow_y, target_centre_x, target_centre_y);
    const int32_t answer = arrow->HandleEvent(event);
    // Pressing the button pointed at finishes the arrow; this applies only to a button found by
    // number, since for a visual or a point this pointer stays null.
    if (button && button->IsDown())
        return 1;
    return answer;
}

int32_t CInfoArrow::Draw(int32_t argument)
{
    (void)argument;
    if (!arrow || !arrow->image)
        return 0;
    CImageBase* img = arrow->image;
    uint8_t* pixels = img->Lock();
    if (pixels) {
        const int32_t w = img->width, h = img->height, pitch = img->pitch;
        // Cleared row by row because the pitch, the distance between rows, can be larger than the
        // width.
        for (int32_t y = 0; y < h; ++y)
            std::fill(pixels + ptrdiff_t(y) * pitch, pixels + ptrdiff_t(y) * pitch + w, uint8_t(0));
        // At angle 0 the tip is up, which matches ArrowAngle. The notch lies higher than the two
        // tail corners, so the shape is hollow at the back and has to be filled as two triangles.
        const ArrowCorner tip = RotatedArrowCorner(0, -24, angle), left = RotatedArrowCorner(-16, 24, angle),
                         right = RotatedArrowCorner(16, 24, angle), notch = RotatedArrowCorner(0, 12, angle);
        auto at = [](ArrowCorner p, int32_t shift) { return ArrowCorner{p.x + 32 + shift, p.y + 32 + shift}; };
        // The first pass paints a copy 5 pixels down and to the right, and the second paints the
        // arrow over it. A tail corner lies about 29 from the middle, so the shifted copy can
        // reach 32 + 29 + 5 = 66, past the last column 63, and relies on the clipping.
        for (int32_t pass = 0; pass < 2; ++pass) {
            const int32_t shift = pass == 0 ? 5 : 0;
            const uint8_t colour = pass == 0 ? 1 : 5;
            FillArrowTriangle(pixels, pitch, w, h, at(tip, shift), at(left, shift), at(notch, shift), colour);
            FillArrowTriangle(pixels, pitch, w, h, at(tip, shift), at(notch, shift), at(right, shift), colour);
        }
        img->Unlock();
    }
    arrow->Draw(0);
    if (text_box)
        text_box->Draw(0);
    return 0;
}
