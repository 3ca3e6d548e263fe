// Times a stretch of work in processor cycles.
#pragma once
#include <cstdint>

class CStopwatch {
public:
    virtual ~CStopwatch() = default;
    void Start();
    /** Cycles since Start, low 32 bits; also kept in elapsed. */
    uint32_t Stop();

    uint64_t start = 0;
    uint32_t elapsed = 0;
};
