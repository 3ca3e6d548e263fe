// The base of objects that have a name and may be drawn.
#pragma once
#include "core/NamedObject.h"

class CDrawable : public CNamedObject {
public:
    using CNamedObject::CNamedObject;
    virtual void Draw() {}
};
