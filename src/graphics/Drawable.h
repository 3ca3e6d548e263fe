// The base of objects that have a name and may be drawn.
#pragma once
#include <cstdint>

#include "core/NamedObject.h"

class CDrawable : public CNamedObject {
public:
    using CNamedObject::CNamedObject;
    /** Draws the layer the draw argument names; answers 0. */
    virtual int32_t Draw(int32_t pass)
    {
        (void)pass;
        return 0;
    }
};
