// The address of every object that can receive engine events: an object kind and a number.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
/** {u16 kind, u32 id}, 6 bytes packed; equal when both fields are equal, no ordering. */
struct CObjectId {
    uint16_t kind = 0;
    uint32_t id = 0;

    constexpr CObjectId() = default;
    constexpr CObjectId(uint16_t k, uint32_t i) : kind(k), id(i) {}
    constexpr bool operator==(const CObjectId& o) const { return kind == o.kind && id == o.id; }
    constexpr bool operator!=(const CObjectId& o) const { return !(*this == o); }
    constexpr bool IsNull() const { return kind == 0 && id == 0; }
};
#pragma pack(pop)
static_assert(sizeof(CObjectId) == 6, "CObjectId travels and is saved as 6 bytes");
