/*
 * Draws a small picture of the world at a fixed corner of the back buffer, turns clicks on it into
 * map positions, and outlines the part of the map in view. DrawMinimapWithView drives a pass:
 * picture first, then the day overlay, then the frame, so the frame ends on top. The frame is
 * painted straight into the back buffer, and each pixel it covers is saved first. The next frame
 * puts those pixels back before it paints, so the saved lists must always describe the frame
 * painted last.
 */
#include "map/Minimap.h"

#include <algorithm>
#include <cstring>

#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/InputEvent.h"
#include "graphics/Image.h"
#include "graphics/Visual.h"
#include "map/WorldMap.h"

namespace {

// The map's size the minimap maps onto.
constexpr int32_t kWorldWidth = 29952;
constexpr int32_t kWorldHeight = 11520;
constexpr uint16_t kWhite = 0xFFFF;

// The band stands higher toward midsummer: offsets by month, 0 = the first.
constexpr int32_t kMonthOffsets[12] = {20, 14, 8, 2, -4, -10, -10, -4, 2, 8, 14, 20};

}  // namespace

CMinimap::CMinimap() : CDrawable("Minimap")
{
    source = new CImage("gfx\\interface\\minimap.bmp", CImageBase::kSystem, false);
    Init(source->width, source->height);
}

CMinimap::CMinimap(int32_t imageWidth, int32_t imageHeight) : CDrawable("Minimap") { Init(imageWidth, imageHeight); }

void CMinimap::Init(int32_t imageWidth, int32_t imageHeight)
{
    // The lower bound keeps later divisions by width and height away from zero. The upper bound
    // keeps products such as 4096 * 29952 (about 123 million) inside 32 bits.
    width = std::clamp(imageWidth, 1, 4096);
    height = std::clamp(imageHeight, 1, 4096);
    // These factors are close to 1/29952 and 1/11520 but not equal to them, so the frame can land
    // a pixel away from what MapToMinimap gives.
    scale_x = static_cast<float>(width) * 3.3399017e-5f;
    scale_y = static_cast<float>(height) * 8.683571e-5f;
    image = new CImage(width, height, 16, CImageBase::kSystem);
    saved.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
}

// Both images are owned here. After the constructor that takes a size, source is still null, which
// delete accepts.
CMinimap::~CMinimap()
{
    delete image;
    delete source;
}

int32_t CMinimap::LoadFromScript(CStatementReader&) { return -2; }

void CMinimap::GetPosition(CPoint* out) const { *out = CPoint{kLeft, kTop}; }

bool CMinimap::Contains(int32_t x, int32_t y) const
{
    return x - kLeft >= 0 && x - kLeft <= width && y - kTop >= 0 && y - kTop <= height;
}

void CMinimap::MapToMinimap(CPoint* out, int32_t mapX, int32_t mapY) const
{
    *out = CPoint{mapX * width / kWorldWidth + kLeft, mapY * height / kWorldHeight + kTop};
}

void CMinimap::MinimapToMap(CPoint* out, int32_t screenX, int32_t screenY) const
{
    *out = CPoint{(screenX - kLeft) * kWorldWidth / width, (screenY - kTop) * kWorldHeight / height};
}

int32_t CMinimap::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    const uint16_t type = event->GetType();
    if (type != _CKVEVT_MOUSELBUP_ && type != _CKVEVT_MOUSELBDOWN_ && type != _CKVEVT_MOUSELBHELD_ &&
        type != _CKVEVT_MOUSELBDOUBLECLICK_)
        return 0;
    const int32_t px = event->GetI32(CInputEvent::kXOffset) - kLeft;
    const int32_t py = event->GetI32(CInputEvent::kYOffset) - kTop;
    if (type == _CKVEVT_MOUSELBUP_) {
        // The far edges are excluded, unlike for a press: px equal to width would give map x
        // 29952, one past the last column. With a width of 200, px 100 gives 14976.
        if (!visible || px < 0 || px >= width || py < 0 || py >= height)
            return 0;
        InvalidateMap();
        CenterMapView(px * kWorldWidth / width, py * kWorldHeight / height);
        return 3;
    }
    // A press on the minimap, its far edges included, never reaches the map beneath.
    return px >= 0 && px <= width && py >= 0 && py <= height ? 3 : 0;
}

void CMinimap::Rebuild()
{
    // Cleared before the checks, so a minimap without a source keeps its image as it is and does
    // not try again on each draw.
    rebuild = 0;
    if (!source || !image)
        return;
    // The row copy below is valid only for two-byte pixels, the depth image was created with.
    if (source->bytes_per_pixel != 2) {
        source->Blit(0, 0, plat::Rect{0, 0, source->width, source->height}, nullptr, image, nullptr);
        return;
    }
    uint8_t* from = source->Lock();
    uint8_t* to = image->Lock();
    if (from && to) {
        // The smaller width and height bound the copy, and each image steps by its own pitch,
        // since row lengths in memory may differ.
        const size_t row = static_cast<size_t>(std::min(width, source->width)) * 2;
        for (int32_t y = 0; y < std::min(height, source->height); ++y)
            std::memcpy(to + static_cast<ptrdiff_t>(y) * image->pitch, from + static_cast<ptrdiff_t>(y) * source->pitch,
                        row);
    }
    if (to)
        image->Unlock();
    if (from)
        source->Unlock();
}

int32_t CMinimap::Draw(int32_t)
{
    if (!visible)
        return 0;
    if (rebuild)
        Rebuild();
    if (image && CScreen::backBuffer)
        image->Blit(kLeft, kTop, plat::Rect{0, 0, width, height}, nullptr, CScreen::backBuffer, nullptr);
    return 0;
}

CPoint CMinimap::DayOverlayPosition(int32_t hour, int32_t month) const
{
    // Whole pixels per hour: a width of 240 gives 10, so hour 12 puts the corner at x = 8 - 120 =
    // -112. Month 0 gives y = 660 + 20 - 25 = 655.
    const int32_t step = width / 24;
    return CPoint{kLeft - step * hour, kTop + kMonthOffsets[std::clamp(month, 0, 11)] - 25};
}

void CMinimap::RestoreUnderFrame()
{
    CImage* target = CScreen::backBuffer;
    if (saved_bytes < 0 || !target) {
        saved_bytes = -1;
        return;
    }
    uint8_t* pixels = target->Lock();
    if (pixels) {
        // Runs backwards because a pixel painted twice was saved twice, the second time as white.
        // Its first save, the true colour, must be written last.
        for (size_t i = saved.size(); i-- > 0;) {
            const int32_t at = saved_at[i];
            // Undoes the packing of PaintPixel: 45875220 is x 20, y 700.
            const int32_t x = at % 0x10000, y = at / 0x10000;
            if (x < target->width && y < target->height)
                std::memcpy(pixels + static_cast<ptrdiff_t>(y) * target->pitch + x * 2, &saved[i], 2);
        }
        target->Unlock();
    }
    saved.clear();
    saved_at.clear();
    saved_bytes = -1;
}

void CMinimap::PaintPixel(CImage* target, uint8_t* pixels, int32_t x, int32_t y)
{
    // x must fit in 16 bits, or it would spill into the y part of the packed position.
    if (x < 0 || y < 0 || x >= target->width || y >= target->height || x >= 0x10000)
        return;
    // The buffer holds the image's pixel count: a frame never needs more, and it is never overrun.
    if (saved.size() >= static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    uint16_t* p = reinterpret_cast<uint16_t*>(pixels + static_cast<ptrdiff_t>(y) * target->pitch + x * 2);
    saved.push_back(*p);
    saved_at.push_back(y * 0x10000 + x);
    *p = kWhite;
}

void CMinimap::PaintFrame(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    CImage* target = CScreen::backBuffer;
    if (!target || target->bytes_per_pixel != 2)
        return;
    uint8_t* pixels = target->Lock();
    if (!pixels)
        return;
    saved_bytes = 0;
    const int32_t minX = kLeft, maxX = width + 6;
    // The rows stop at kTop + height - 2, as the columns stop at kLeft + width - 2. A view
    // reaching past the top or bottom is cut there, while one past the left or right wraps round.
    const int32_t top = std::clamp(y0, kTop, height + 658), bottom = std::clamp(y1, kTop, height + 658);
    // Up to two runs across the wrap; each run's side at the wrap stays open.
    struct Run {
        int32_t from, to;
        bool left, right;
    } runs[2];
    int32_t count = 0;
    // With a width of 200, maxX is 206. A frame from -2 to 38 becomes the runs 8..38 and 196..206,
    // with no side drawn at 8 or 206.
    if (x0 < minX) {
        runs[count++] = Run{minX, std::min(x1, maxX), false, x1 <= maxX};
        runs[count++] = Run{std::max(maxX - (minX - x0), minX), maxX, true, false};
    } else if (x1 > maxX) {
        runs[count++] = Run{std::min(x0, maxX), maxX, true, false};
        runs[count++] = Run{minX, std::min(minX + (x1 - maxX), maxX), false, true};
    } else {
        runs[count++] = Run{x0, x1, true, true};
    }
    frame_x0 = x0, frame_y0 = top, frame_x1 = x1, frame_y1 = bottom;
    for (int32_t r = 0; r < count; ++r) {
        const Run& run = runs[r];
        for (int32_t x = run.from; x <= run.to; ++x) {
            PaintPixel(target, pixels, x, top);
            if (bottom != top)
                PaintPixel(target, pixels, x, bottom);
        }
        // The corners belong to the horizontal lines, so the sides skip both end rows.
        for (int32_t y = top + 1; y < bottom; ++y) {
            if (run.left)
                PaintPixel(target, pixels, run.from, y);
            if (run.right && run.to != run.from)
                PaintPixel(target, pixels, run.to, y);
        }
    }
    saved_bytes = static_cast<int32_t>(saved.size() * 2);
    target->Unlock();
}

void CMinimap::DrawViewFrame(int32_t centreX, int32_t centreY, int32_t zoom, int32_t viewWidth, int32_t viewHeight)
{
    if (!visible)
        return;
    const int32_t shift = std::clamp(zoom, 0, 3);
    const int32_t cx = static_cast<int32_t>(static_cast<float>(centreX) * scale_x) + kLeft;
    const int32_t cy = static_cast<int32_t>(static_cast<float>(centreY) * scale_y) + kTop;
    // Half the view at zoom 0, doubled per zoom step. Truncation comes before the shift: at width
    // 200 a view 1024 wide gives 3, and 12 at zoom 2.
    const int32_t hw = static_cast<int32_t>(static_cast<float>(viewWidth) * scale_x * 0.5f) << shift;
    const int32_t hh = static_cast<int32_t>(static_cast<float>(viewHeight) * scale_y * 0.5f) << shift;
    // Must come before PaintFrame, which would otherwise save the old frame's white as background
    // and append to the old lists.
    RestoreUnderFrame();
    PaintFrame(cx - hw, cy - hh, cx + hw, cy + hh);
}

void DrawMinimapWithView()
{
    if (!WorldMap || !WorldMap->minimap)
        return;
    CMinimap& minimap = *WorldMap->minimap;
    minimap.Draw(0);
    if (CVisual* overlay = WorldMap->dayOverlay) {
        const CGameDate* now = GetCurrentGameDate();
        const CPoint at = minimap.DayOverlayPosition(now ? now->hour : 0, now ? now->month : 0);
        overlay->SetPosition(at.x, at.y);
        overlay->SetTarget(CScreen::backBuffer);
        // The overlay's corner moves left of the minimap as the hours pass, so the clip keeps it
        // from drawing over the screen around the picture.
        overlay->SetClipRect(CMinimap::kLeft, CMinimap::kTop, CMinimap::kLeft + minimap.Width() - 4,
                             CMinimap::kTop + minimap.Height());
        overlay->Draw(0);
    }
    minimap.DrawViewFrame(MapCenterX, MapCenterY, MapZoom, MapViewRect.x1 - MapViewRect.x0,
                          MapViewRect.y1 - MapViewRect.y0);
}
