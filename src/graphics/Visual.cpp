#include "graphics/Visual.h"

#include "graphics/ImageBase.h"

CVisual::CVisual() : image(CImageBase::Get("gfx\\dummy.bmp")) {}

void CVisual::SetImageByName(const char* file) { image = CImageBase::Get(file); }
