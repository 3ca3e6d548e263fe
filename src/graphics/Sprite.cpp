/*
 * Draws pictures that stand at a position in map pixels, map_x and map_y, and reads their settings
 * from a sprite section. The constructors run the base set-up first and then InitSprite, which
 * centres the origin and picks the back buffer as target. Draw has two paths: argument 6 takes the
 * map position as a point in the current target, any other argument converts it through the map
 * view and its zoom. LoadFromScript gathers the picture's settings first and applies them after
 * the block, in an order that matters.
 */
#include "graphics/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/LinkedList.h"
#include "core/ModFolder.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "map/MapRenderer.h"
#include "map/WorldMap.h"
#include "platform/Files.h"
#include "platform/RandomSource.h"

namespace {

plat::Rect MapViewClip() { return plat::Rect{MapViewRect.x0, MapViewRect.y0, MapViewRect.x1, MapViewRect.y1}; }

plat::Rect WholeScreen() { return plat::Rect{0, 0, GetScreenWidth(), GetScreenHeight()}; }

bool IsSpriteKey(int32_t kind, const char* word) { return kind == LookupKeywordId(word); }

}  // namespace

CSprite::CSprite() { InitSprite(); }

CSprite::CSprite(const char* imageName) : CVisual(imageName) { InitSprite(); }

CSprite::CSprite(int32_t newWidth, int32_t newHeight, int32_t bits) : CVisual(newWidth, newHeight, bits)
{
    InitSprite();
}

CSprite::CSprite(const char* imageName, const char* paletteName, int32_t frames) : CVisual(imageName)
{
    InitSprite();
    if (paletteName)
        SetPalette(::GetPalette(paletteName));
    SetFrameCount(frames);
}

CSprite::~CSprite() = default;

// Virtual calls made while the base constructor runs do not reach CSprite's overrides, so the
// sprite's own origin, clip and target are set here afterwards. clip_rect is a copy of the map
// view's rectangle and does not follow later changes to it.
void CSprite::InitSprite()
{
    SetOrigin(GetWidth() / 2, GetHeight() / 2);
    clip_rect = MapViewClip();
    target = CScreen::backBuffer;
}

void CSprite::SetPosition(int32_t newX, int32_t newY)
{
    map_x = newX;
    map_y = newY;
}

int32_t CSprite::MoveBy(int32_t dx, int32_t dy)
{
    map_x += dx;
    map_y += dy;
    return map_y;
}

CPoint* CSprite::GetScreenPosition(CPoint* out)
{
    if (out)
        *out = CPoint{map_x, map_y};
    return out;
}

bool CSprite::SetImageByName(const char* imageName)
{
    const bool result = AcquireImage(imageName);
    SetFrameCount(1);
    return result;
}

void CSprite::SetFrameCount(int32_t n)
{
    frame_count = n > 0 ? n : 1;
    frame_width = image ? image->width / frame_count : 0;
    // Only this screen shows which frame a picture starts on: the presentation generator.
    SetFrame(frame_count > 1 ? plat::PresentationRandom().Next() % frame_count : 0);
    // Recentres on every call, so an origin of one's own has to be set afterwards, as
    // LoadFromScript does.
    SetOrigin(GetWidth() / 2, GetHeight() / 2);
}

int32_t CSprite::DrawAt(int32_t newX, int32_t newY)
{
    SetPosition(newX, newY);
    return Draw(6);
}

int32_t CSprite::Draw(int32_t argument)
{
    if (hidden || !image)
        return 0;
    // Lighten and darken stay: resetting them would undo the file's blending on the first draw.
    if (image->rle && image->mode != CImageBase::kLighten && image->mode != CImageBase::kDarken) {
        // These values sit on the image, which visuals of the same name share, so they are written
        // again before each Blit. An alpha of 20 gives a translucent blit at 20; 32 or more gives
        // the system mode with alpha 0.
        image->mode = alpha < 32 ? CImageBase::kTranslucent : CImageBase::kSystem;
        image->alpha = alpha < 32 ? alpha : 0;
    }
    if (argument == 6) {
        // The base version is named because the override would write map_x and map_y back to
        // themselves and leave x and y, which place the blit, unchanged.
        CVisual::SetPosition(map_x, map_y);
        image->zoom = std::clamp(zoom_shift, 0, 4);
        image->shade = shade;
        image->Blit(parent_x - origin_x + x, parent_y - origin_y + y, source_rect, &clip_rect, target, nullptr);
        return 0;
    }
    // The three shifts are added before the clamp: zoom_offset 1, zoom_shift 0 and MapZoom 2 give
    // 3, while a sum of 6 gives 4.
    image->zoom = std::clamp(zoom_offset + zoom_shift + MapZoom, 0, 4);
    image->shade = shade;
    // A full mode set makes a new back buffer, so target and clip are taken afresh on this path;
    // what MakeStatic set serves only draws with argument 6.
    target = CScreen::backBuffer;
    if (!target)
        return 0;
    clip_rect = plat::Rect{0, 0, target->width, target->height};
    CPoint p;
    MapToScreenPosition(map_x - origin_x, map_y - origin_y, &p);
    image->Blit(p.x, p.y, source_rect, &clip_rect, target, nullptr);
    return 0;
}

bool CSprite::HitTestPixel(int32_t px, int32_t py)
{
    if (!image)
        return false;
    CPoint p;
    MapToScreenPosition(map_x - origin_x, map_y - origin_y, &p);
    const int32_t z = std::clamp(zoom_offset + MapZoom, 0, 31);
    const int32_t w = GetWidth() >> z, h = GetHeight() >> z;
    if (px < p.x || px >= p.x + w || py < p.y || py >= p.y + h)
        return false;
    if (solid)
        return true;
    const int32_t mz = std::clamp(MapZoom, 0, 31);
    return !image->IsTransparentAt(frame_width * current_frame + ((px - p.x) << mz), (py - p.y) << mz);
}

bool CSprite::IntersectsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    CPoint p;
    MapToScreenPosition(map_x - origin_x, map_y - origin_y, &p);
    const int32_t mz = std::clamp(MapZoom, 0, 31);
    const int32_t w = GetWidth() >> mz, h = GetHeight() >> mz;
    // Touching edges count here, unlike in HitTestPixel: with p.x 100 and w 20, a rectangle
    // starting at 120 still meets the sprite. The corners must come ordered, x1 up to x2 and y1 up
    // to y2.
    return x1 <= p.x + w && x2 >= p.x && y1 <= p.y + h && y2 >= p.y;
}

void CSprite::MakeStatic()
{
    clip_rect = WholeScreen();
    target = MapViewImage;
    is_static = 1;
}

void CSprite::MakeMapDrawn()
{
    clip_rect = MapViewClip();
    target = CScreen::backBuffer;
    is_static = 0;
}

void CSprite::PlaceAtProvince(int32_t provinceId)
{
    CPoint c;
    GetProvinceCenter(&c, provinceId);
    SetPosition(c.x, c.y);
}

int32_t CSprite::LoadFromScript(CStatementReader& reader)
{
    int32_t frames = 1, readSpeed = 25, ox = 0, oy = 0, transparency = 0, opacity = 0;
    std::string bitmap;
    CPalette* named = nullptr;
    MakeMapDrawn();
    if (reader.ReadStatement() != 1 || !IsSpriteKey(reader.lhs.kind, "sprite")) {
        reader.ReportError("Sprite keyword not found..");
        return 0;
    }
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            break;
        // A 0 does not end the section by itself; the closing brace does, and it is consumed here
        // so that reading goes on behind it.
        if (r == 0) {
            if (reader.Peek().kind == kTokenCloseBrace) {
                reader.Next();
                break;
            }
            continue;
        }
        if (r != 1)
            continue;
        reader.NoteSection(seen);
        const int32_t key = reader.lhs.kind;
        if (IsSpriteKey(key, "bitmap")) {
            bitmap = reader.rhs.text;
        } else if (IsSpriteKey(key, "origin")) {
            if (reader.rhs.kind != kTokenOpenBrace) {
                reader.ReportError("No left curly");
                continue;
            }
            for (;;) {
                const int32_t p = NextInBlock(reader);
                if (p != 1)
                    break;
                if (IsSpriteKey(reader.lhs.kind, "x"))
                    ox = TextToInt(reader.rhs.text);
                else if (IsSpriteKey(reader.lhs.kind, "y"))
                    oy = TextToInt(reader.rhs.text);
            }
        } else if (IsSpriteKey(key, "frames")) {
            frames = TextToInt(reader.rhs.text);
        } else if (IsSpriteKey(key, "speed")) {
            readSpeed = TextToInt(reader.rhs.text);
        } else if (IsSpriteKey(key, "transparency")) {
            transparency = TextToInt(reader.rhs.text);
        } else if (IsSpriteKey(key, "opacity")) {
            opacity = TextToInt(reader.rhs.text);
        } else if (IsSpriteKey(key, "static")) {
            if (reader.rhs.kind == LookupKeywordId("yes"))
                MakeStatic();
        } else if (IsSpriteKey(key, "palette")) {
            // Held back until the bitmap is loaded, because SetPalette writes to the image held at
            // that moment.
            named = ::GetPalette(reader.rhs.text);
        } else {
            reader.ReportError("SpriteWorld : Unexpected field");
        }
    }
    // The mod folder's bitmap when it can be opened, else the game's.
    std::string path;
    if (ModFolder[0]) {
        path = std::string(ModFolder) + "\\gfx\\map\\units\\bmp\\" + bitmap;
        if (FILE* f = plat::OpenFile(path.c_str(), "rb"))
            std::fclose(f);
        else
            path.clear();
    }
    if (path.empty())
        path = std::string("gfx\\map\\units\\bmp\\") + bitmap;
    // SetImageByName sets one frame, SetFrameCount then cuts the picture and centres the origin,
    // and SetOrigin puts the section's origin over that (0, 0 when none was given). CompressImage
    // works with frame_count, so it needs the final cut.
    SetImageByName(path.c_str());
    SetFrameCount(frames);
    SetOrigin(ox, oy);
    if (named)
        SetPalette(named);
    CompressImage();
    speed = readSpeed;
    // Transparency 1 without opacity gives lighten and 2 without opacity gives darken, the two
    // modes Draw leaves alone. The mode belongs to the shared image, so it reaches other sprites
    // showing the same bitmap.
    if (transparency == 1 && opacity == 0) {
        image->mode = CImageBase::kLighten;
    } else if (transparency == 1 && image->rle) {
        image->mode = opacity >= 32 ? CImageBase::kSystem : CImageBase::kTranslucent;
        image->alpha = opacity >= 32 ? 0 : opacity;
    } else if (transparency == 2 && opacity == 0) {
        image->mode = CImageBase::kDarken;
    }
    return 0;
}
