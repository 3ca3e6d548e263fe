#include "graphics/Sprite.h"

#include <cstdio>
#include <string>

#include "core/LinkedList.h"
#include "core/ModFolder.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "platform/Files.h"
#include "platform/RandomSource.h"

CSprite::CSprite(const char* file, const char* paletteName, int32_t frames) { Load(file, paletteName, frames); }

void CSprite::Load(const char* file, const char* paletteName, int32_t frames)
{
    image = CImageBase::Get(file);
    palette = paletteName ? GetPalette(paletteName) : nullptr;
    frame_count = frames > 0 ? frames : 1;
    current_frame = frame_count > 1 ? plat::PresentationRandom().Next() % frame_count : 0;
}

namespace {
bool IsSpriteKey(int32_t kind, const char* word) { return kind == LookupKeywordId(word); }
}  // namespace

int32_t CSprite::LoadFromScript(CStatementReader& reader)
{
    int32_t frames = 1, readSpeed = 25, ox = 0, oy = 0, transparency = 0, opacity = 0;
    std::string bitmap;
    CPalette* named = nullptr;
    is_static = 0;
    if (reader.ReadStatement() != 1 || !IsSpriteKey(reader.lhs.kind, "sprite")) {
        reader.ReportError("Sprite keyword not found..");
        return 0;
    }
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            break;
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
                is_static = 1;
        } else if (IsSpriteKey(key, "palette")) {
            named = GetPalette(reader.rhs.text);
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
    image = CImageBase::Get(path.c_str());
    frame_count = frames > 0 ? frames : 1;
    current_frame = frame_count > 1 ? plat::PresentationRandom().Next() % frame_count : 0;
    origin_x = ox;
    origin_y = oy;
    if (named)
        palette = named;
    speed = readSpeed;
    if (image && transparency == 1 && opacity == 0)
        image->mode = 3;
    else if (image && transparency == 1 && image->rle)
    {
        image->mode = opacity >= 32 ? 1 : 4;
        image->alpha = opacity >= 32 ? 0 : opacity;
    }
    else if (image && transparency == 2 && opacity == 0)
        image->mode = 5;
    return 0;
}
