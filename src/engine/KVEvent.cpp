/*
 * Reads and writes typed fields in an event's packed little-endian data block. The accessors first
 * test the field's range with Fits against blockSize, so a short or missing block yields zeros,
 * default ids and dates or empty text, and drops writes. The float accessors build on the 32-bit
 * ones and inherit that check.
 */
#include "engine/KVEvent.h"

#include <cmath>
#include <cstring>

// A null block gets size 0 whatever the caller passed, so the accessors stop before touching data
// until a derived class sets both.
CKVEvent::CKVEvent(uint8_t* block, uint16_t size) : data(block), blockSize(block ? size : 0) {}

CKVEvent::~CKVEvent() { Unwatch(); }

uint16_t CKVEvent::GetDataSize() const { return CEventData::kHeaderSize; }

void CKVEvent::GetSenderId(CObjectId& out) const { out = CObjectId(); }

uint8_t CKVEvent::GetU8(int offset) const { return Fits(offset, 1) ? data[offset] : 0; }

uint16_t CKVEvent::GetU16(int offset) const { return Fits(offset, 2) ? ReadLE16(data + offset) : 0; }

uint32_t CKVEvent::GetU32(int offset) const { return Fits(offset, 4) ? ReadLE32(data + offset) : 0; }

float CKVEvent::GetF32(int offset) const
{
    uint32_t bits = GetU32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // No handler has a meaning for a peer's NaN or infinity; read as 0 they change nothing that adds
    // them and reach no float-to-integer conversion.
    return std::isfinite(value) ? value : 0.0f;
}

CObjectId CKVEvent::GetId(int offset) const
{
    // All six bytes must fit or none is read: the receiver id at offset 8 needs a block of at
    // least 14 bytes.
    if (!Fits(offset, 6))
        return CObjectId();
    return CObjectId(ReadLE16(data + offset), ReadLE32(data + offset + 2));
}

CGameDate CKVEvent::GetDate(int offset) const
{
    CGameDate date;
    if (!Fits(offset, 6))
        return date;
    // Hour, day and month are signed bytes, so a stored 0xFF reads back as -1; SetDate writes the
    // same layout.
    date.hour = static_cast<int8_t>(data[offset]);
    date.day = static_cast<int8_t>(data[offset + 1]);
    date.month = static_cast<int8_t>(data[offset + 2]);
    date.reserved = data[offset + 3];
    date.year = static_cast<int16_t>(ReadLE16(data + offset + 4));
    return date;
}

void CKVEvent::SetU8(int offset, uint8_t value)
{
    if (Fits(offset, 1))
        data[offset] = value;
}

void CKVEvent::SetU16(int offset, uint16_t value)
{
    if (Fits(offset, 2))
        WriteLE16(data + offset, value);
}

void CKVEvent::SetU32(int offset, uint32_t value)
{
    if (Fits(offset, 4))
        WriteLE32(data + offset, value);
}

void CKVEvent::SetF32(int offset, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    SetU32(offset, bits);
}

void CKVEvent::SetId(int offset, const CObjectId& id)
{
    if (!Fits(offset, 6))
        return;
    WriteLE16(data + offset, id.kind);
    WriteLE32(data + offset + 2, id.id);
}

void CKVEvent::SetDate(int offset, const CGameDate& date)
{
    if (!Fits(offset, 6))
        return;
    data[offset] = static_cast<uint8_t>(date.hour);
    data[offset + 1] = static_cast<uint8_t>(date.day);
    data[offset + 2] = static_cast<uint8_t>(date.month);
    data[offset + 3] = date.reserved;
    WriteLE16(data + offset + 4, static_cast<uint16_t>(date.year));
}

const char* CKVEvent::GetText(int offset, int size) const
{
    // Fits accepts a size of 0, and the terminator write below would then hit the byte before the
    // field.
    if (size <= 0 || !Fits(offset, size))
        return "";
    // A field from a peer may lack its terminator; the last byte of the field is always one.
    data[offset + size - 1] = 0;
    return reinterpret_cast<const char*>(data + offset);
}

void CKVEvent::SetText(int offset, int size, const char* text)
{
    if (size <= 0 || !Fits(offset, size))
        return;
    // With size 4, "abcdef" is stored as "abc" and a zero; null text stores just the zero. Bytes
    // after the terminator keep their old content.
    int n = 0;
    if (text)
        for (; n < size - 1 && text[n]; ++n)
            data[offset + n] = static_cast<uint8_t>(text[n]);
    data[offset + n] = 0;
}
