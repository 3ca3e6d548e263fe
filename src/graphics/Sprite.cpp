#include "graphics/Sprite.h"

#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "platform/Random.h"

CSprite::CSprite(const char* file, const char* paletteName, int32_t frames) { Load(file, paletteName, frames); }

void CSprite::Load(const char* file, const char* paletteName, int32_t frames)
{
    image = CImageBase::Get(file);
    palette = paletteName ? GetPalette(paletteName) : nullptr;
    frame_count = frames > 0 ? frames : 1;
    current_frame = frame_count > 1 ? plat::Random() % frame_count : 0;
}
