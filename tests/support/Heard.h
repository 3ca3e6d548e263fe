// An engine event as a handler heard it or a message as it left for the network: where it went
// and its bytes, read back by offset. Tests of the command builders and of the windows that send
// orders collect them.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ObjectId.h"
#include "engine/KVEvent.h"

namespace qvtest {

struct CHeard {
    std::string where;  // "server", "country<n>" or "net"
    std::vector<uint8_t> data;
    uint16_t Type() const { return ReadLE16(data.data()); }
    CObjectId Receiver() const { return CObjectId(ReadLE16(&data[8]), ReadLE32(&data[10])); }
    uint8_t U8(int at) const { return data.at(at); }
    uint16_t U16(int at) const { return ReadLE16(&data.at(at)); }
    uint32_t U32(int at) const { return ReadLE32(&data.at(at + 3) - 3); }
    int32_t I32(int at) const { return static_cast<int32_t>(U32(at)); }
    float F32(int at) const
    {
        uint32_t bits = U32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    CObjectId Id(int at) const { return CObjectId(U16(at), U32(at + 2)); }
};

/** The event's bytes as heard there. */
inline CHeard HeardOf(const char* where, const CKVEvent& event)
{
    return {where, std::vector<uint8_t>(event.data, event.data + event.GetDataSize())};
}

}  // namespace qvtest
