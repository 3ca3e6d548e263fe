// The "map" block of scenarios and saved games: which provinces are ignored, and the scroll window.
#pragma once
#include <cstdint>

#include "core/Point.h"

class CStatementReader;
class CScriptNode;

class CMapDefinition {
public:
    /** All four values -1. */
    void Reset();
    bool IsSet() const { return top.x != -1; }
    /** The body of a "map" block after its opening brace: 0 at the closing brace, -2 after an
     * error, -1 when the file ends inside the block. */
    int32_t Read(CStatementReader& reader);
    /** The block's node tree: the shorter list of ignored provinces, then the points when set. */
    CScriptNode* Write() const;

    CPoint top{-1, -1};
    CPoint bottom{-1, -1};
};

extern CMapDefinition MapDefinition;
