// The base of objects that have a name and may be drawn.
#pragma once
#include <cstdint>

#include "core/NamedObject.h"

class CDrawable : public CNamedObject {
public:
    using CNamedObject::CNamedObject;
    /** One pass of drawing; objects entered several times tell their layers apart by it. */
    virtual void Draw(int32_t argument) { (void)argument; }
};
