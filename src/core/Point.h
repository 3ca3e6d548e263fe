// A pair of integers, read and written as a block { x = .. y = .. }.
#pragma once
#include <cstdint>

class CStatementReader;
class CScriptNode;

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CPoint&) const = default;

    /** Reads the block up to its closing brace; other keys are passed over. 0, or -1 at the end. */
    int32_t Read(CStatementReader& reader);
    /** A new block node with the pairs x and y. */
    CScriptNode* Write() const;
};
