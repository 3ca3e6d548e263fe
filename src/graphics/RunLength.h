// The run-length form of 8-bit images and the blend tables of its draws. Each frame is a stream
// of codes: 0x01-0x3F transparent run, 0x41-0x7F shadow run, 0x81-0xBF run of one index (the index
// follows), 0xC1-0xFE literal group (the indexes follow). No code crosses the end of a row.
#pragma once
#include <cstdint>

struct CRunLengthFrame {
    uint32_t code_count = 0;
    uint32_t byte_count = 0;
    uint8_t* codes = nullptr;
};

struct CRunLengthHeader {
    int16_t frame_count = 0;
    int16_t current_frame = 0;
    int16_t frame_width = 0;
    int16_t height = 0;
    uint8_t* auxiliary = nullptr;
    CRunLengthFrame** frames = nullptr;
};

/** Lighten table: L[a][c] = a + c * (32 - a) / 32; product table: P[a][c] = a * c / 32. */
extern uint8_t LightenTable[32][32];
extern uint8_t ProductTable[32][32];

/** Fills both tables; start-up calls it before anything is drawn. */
void BuildBlendTables();
void FreeRunLength(CRunLengthHeader* header);

/** Encodes one frame row of indexes (the encoder's choices); returns the bytes written, or the
 *  bytes it would write when out is null. codes counts the codes. */
uint32_t EncodeRunLengthRow(const uint8_t* row, int32_t count, uint8_t* out, uint32_t* codes);
