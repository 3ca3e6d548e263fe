/*
 * Builds the byte blocks that events carry: a header with the type at +0 and the receiver at +8,
 * then fields at fixed byte offsets. Fixed-size events delegate to a constructor taking type and
 * receiver, then fill in their values. Events with a text or list start with a null block, cap the
 * entry count, allocate the final size, and write count and entries. CCatalogueEvent takes its
 * size from a catalogue row instead of a layout of its own. Each block belongs to its event and is
 * freed with it.
 */
#include "engine/EventClasses.h"

#include <cstring>

#include "engine/EventCatalogue.h"

// The block is zeroed, so a field that no setter touches reads as 0. Size 0 still allocates one
// byte, but the size passed to the base stays 0.
CKVEventBlock::CKVEventBlock(uint16_t size, uint16_t type, const CObjectId& receiver)
    : CKVEvent(new uint8_t[size > 0 ? size : 1](), size)
{
    ownsData = 0;
    SetType(type);
    SetReceiver(receiver);
}

// Takes over the block: the destructor releases it with delete[], so it must come from new[] and
// the caller must not free it.
CKVEventBlock::CKVEventBlock(uint8_t* block, uint16_t size) : CKVEvent(block, size) { ownsData = 1; }

// A deep copy, sized by what the source reports rather than by its block. With a reported 40 bytes
// and a block of 30, 30 are copied and the last 10 stay zero; a longer block is cut to the
// reported size.
CKVEventBlock::CKVEventBlock(const CKVEvent& source)
    : CKVEvent(new uint8_t[source.GetDataSize() > 0 ? source.GetDataSize() : 1](), source.GetDataSize())
{
    ownsData = 1;
    uint16_t n = source.GetDataSize() < source.blockSize ? source.GetDataSize() : source.blockSize;
    if (n)
        std::memcpy(data, source.data, n);
}

// Frees the block whatever ownsData says.
CKVEventBlock::~CKVEventBlock() { delete[] data; }

CKVEvent24E::CKVEvent24E(uint16_t type, const CObjectId& receiver, const CObjectId& id, uint32_t value)
    : CKVEvent24E(type, receiver)
{
    SetId(14, id);
    SetU32(20, value);
}

CKVEvent24F::CKVEvent24F(uint16_t type, const CObjectId& receiver, uint32_t value, const CGameDate& date)
    : CKVEvent24F(type, receiver)
{
    SetU32(14, value);
    SetDate(18, date);
}

CKVEvent26B::CKVEvent26B(uint16_t type, const CObjectId& receiver, uint32_t value, const CObjectId& id, uint8_t flag)
    : CKVEvent26B(type, receiver)
{
    SetU32(14, value);
    SetId(18, id);
    SetU8(24, flag);
}

// The arguments don't follow the byte order: first goes to +22, behind second at +14 and third at
// +18.
CKVEvent28::CKVEvent28(uint16_t type, const CObjectId& receiver, uint32_t first, uint32_t second, uint32_t third,
                       uint8_t flag)
    : CKVEvent28(type, receiver)
{
    SetU32(22, first);
    SetU32(14, second);
    SetU32(18, third);
    SetU8(26, flag);
}

CKVEvent28B::CKVEvent28B(uint16_t type, const CObjectId& receiver, const CObjectId& id, uint32_t country)
    : CKVEvent28B(type, receiver)
{
    SetId(18, id);
    SetU32(24, country);
}

// An id takes six bytes, a 16-bit kind and a 32-bit number, hence the steps from 14 to 20, 26 and
// 32.
CKVEvent38C::CKVEvent38C(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b,
                         const CObjectId& c, const CObjectId& d)
    : CKVEvent38C(type, receiver)
{
    SetId(14, a);
    SetId(20, b);
    SetId(26, c);
    SetId(32, d);
}

CKVEvent42::CKVEvent42(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b,
                       const CObjectId& c, uint32_t firstCountry, uint32_t secondCountry, uint8_t flagA, uint8_t flagB)
    : CKVEvent42(type, receiver)
{
    SetId(14, a);
    SetId(20, b);
    SetId(26, c);
    SetU32(32, firstCountry);
    SetU32(36, secondCountry);
    SetU8(40, flagA);
    SetU8(41, flagB);
}

CKVEvent42B::CKVEvent42B(uint16_t type, const CObjectId& receiver, const CGameDate& date, const CObjectId& id,
                         uint32_t country, uint8_t flag, uint32_t value)
    : CKVEvent42B(type, receiver)
{
    SetDate(30, date);
    SetId(18, id);
    SetU32(24, country);
    SetU8(36, flag);
    SetU32(38, value);
}

// The last two ids are crossed: c lies at +32 and d at +26.
CKVEvent42C::CKVEvent42C(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b,
                         const CObjectId& c, const CObjectId& d, uint32_t value)
    : CKVEvent42C(type, receiver)
{
    SetId(14, a);
    SetId(20, b);
    SetId(32, c);
    SetId(26, d);
    SetU32(38, value);
}

CKVEvent122::CKVEvent122(uint16_t type, const CObjectId& receiver, const CObjectId& item, const CObjectId& second,
                         uint8_t b26, uint8_t b27, uint16_t w32, const char* name, uint8_t b98, uint8_t b99,
                         uint8_t b104, uint32_t d118, uint32_t d106, uint32_t d110, uint32_t d114)
    : CKVEvent122(type, receiver)
{
    SetId(14, item);
    SetId(20, second);
    SetU8(26, b26);
    SetU8(27, b27);
    SetU32(28, 0);
    SetU16(32, w32);
    SetText(34, 64, name);  // 63 characters, +97 the terminator
    SetU8(98, b98);
    SetU8(99, b99);
    SetU32(100, 0);
    SetU8(104, b104);
    SetU32(118, d118);
    SetU32(106, d106);
    SetU32(110, d110);
    SetU32(114, d114);
}

// The delegated constructor zeroes the two four-byte groups; the loop then overwrites +28 to +31
// and +100 to +103, stopping just short of w32 and b104.
CKVEvent122::CKVEvent122(uint16_t type, const CObjectId& receiver, const CObjectId& item, const CObjectId& second,
                         uint8_t b26, uint8_t b27, const uint8_t group28[4], uint16_t w32, const char* name, uint8_t b98,
                         uint8_t b99, const uint8_t group100[4], uint8_t b104, uint32_t d118, uint32_t d106,
                         uint32_t d110, uint32_t d114)
    : CKVEvent122(type, receiver, item, second, b26, b27, w32, name, b98, b99, b104, d118, d106, d110, d114)
{
    for (int i = 0; i < 4; ++i) {
        SetU8(28 + i, group28[i]);
        SetU8(100 + i, group100[i]);
    }
}

// Type and receiver are fixed here. The text field fills +18 to +145, so first follows directly at
// +146.
CKVEvent154::CKVEvent154(uint32_t value, const char* text, uint32_t first, uint32_t second)
    : CKVEvent154(2, kSystemReceiverId)
{
    SetU32(14, value);
    SetText(18, 128, text);
    SetU32(146, first);
    SetU32(150, second);
}

// For type 137 the sender check depends on these places: it reads action and answer, then takes
// the acting country from +22 or +26.
CKVEvent232::CKVEvent232(uint16_t type, const CObjectId& receiver, uint32_t action, uint32_t answer, uint32_t actor,
                         uint32_t addressed, uint32_t value, const CObjectId& agreement)
    : CKVEvent232(type, receiver)
{
    SetU32(14, action);
    SetU32(18, answer);
    SetU32(22, actor);
    SetU32(26, addressed);
    SetU32(30, value);
    SetId(34, agreement);
}

namespace {
// Returns a zeroed block that the caller must own. Size must be at least 14, since the header
// writes reach +13.
uint8_t* NewBlock(uint32_t size, uint16_t type, const CObjectId& receiver)
{
    uint8_t* block = new uint8_t[size]();
    WriteLE16(block, type);
    WriteLE16(block + 8, receiver.kind);
    WriteLE32(block + 10, receiver.id);
    return block;
}

// Counted blocks are capped so that their size still fits the 16-bit length word.
constexpr uint32_t kMaxBlock = 65533;

// Surplus entries are dropped, not reported. With base 80 and 8 bytes per entry, room is 65453 / 8
// = 8181, giving a block of 65528 bytes. The base must not exceed kMaxBlock, or the unsigned
// subtraction wraps.
uint32_t CapCount(uint32_t count, uint32_t base, uint32_t perEntry)
{
    uint32_t room = (kMaxBlock - base) / perEntry;
    return count < room ? count : room;
}
}  // namespace

// The stored count includes the terminator: "Hello" gives n = 6, a 40-byte block, text at +28 to
// +32 and the terminator at +33. Null text is sent as an empty one with n = 1.
CKVTextEvent::CKVTextEvent(const char* text, uint32_t sendingPlayer, uint32_t addressee, uint32_t value)
    : CKVEventBlock(nullptr, 0)
{
    size_t length = text ? std::strlen(text) : 0;
    uint32_t n = CapCount(static_cast<uint32_t>(length) + 1, 34, 1);
    data = NewBlock(n + 34, 0, kSystemReceiverId);
    blockSize = static_cast<uint16_t>(n + 34);
    SetU32(14, sendingPlayer);
    SetU32(18, addressee);
    SetU32(22, value);
    SetU16(26, static_cast<uint16_t>(n));
    if (n > 1)
        std::memcpy(data + 28, text, n - 1);
    data[28 + n - 1] = 0;
}

// The length of first decides the number of pairs; a missing partner in second becomes 0 and extra
// ones are ignored. Pair i starts at 68 + 8 * i, so two pairs fill +68 to +83 of a 96-byte block.
CPeaceOfferEvent::CPeaceOfferEvent(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b,
                                   uint32_t value30, uint32_t value34, const std::vector<uint32_t>& first,
                                   const std::vector<uint32_t>& second)
    : CKVEvent76(nullptr, 0)
{
    uint32_t n = CapCount(static_cast<uint32_t>(first.size()), 80, 8);
    data = NewBlock(8 * n + 80, type, receiver);
    blockSize = static_cast<uint16_t>(8 * n + 80);
    SetId(18, a);
    SetId(24, b);
    SetU32(30, value30);
    SetU32(34, value34);
    SetU16(66, static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        SetU32(68 + 8 * i, first[i]);
        SetU32(72 + 8 * i, i < second.size() ? second[i] : 0);
    }
}

namespace {
// Expects a block of at least 24 + 2 * n bytes and n no larger than the list. The value is widened
// to 16 bits, which leaves +21 zero.
void FillPath(CKVEvent& event, uint8_t value, const std::vector<uint16_t>& provinces, uint32_t n)
{
    event.SetU16(20, value);
    event.SetU16(22, static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i)
        event.SetU16(24 + 2 * i, provinces[i]);
}
}  // namespace

// Three provinces give 36 bytes: entries at +24, +26 and +28, then six zero bytes. A path over the
// cap loses its far end.
CUnitPathEvent::CUnitPathEvent(const CObjectId& receiver, uint8_t value, const std::vector<uint16_t>& provinces)
    : CKVEvent26H(nullptr, 0)
{
    uint32_t n = CapCount(static_cast<uint32_t>(provinces.size()), 30, 2);
    data = NewBlock(2 * n + 30, _CKVEVT_UNITMOVEPATH_, receiver);
    blockSize = static_cast<uint16_t>(2 * n + 30);
    FillPath(*this, value, provinces, n);
}

CConvoyPathEvent::CConvoyPathEvent(const CObjectId& receiver, uint8_t value, const std::vector<uint16_t>& provinces)
    : CKVEvent26I(nullptr, 0)
{
    uint32_t n = CapCount(static_cast<uint32_t>(provinces.size()), 30, 2);
    data = NewBlock(2 * n + 30, _CKVEVT_CONVOY_PATH_, receiver);
    blockSize = static_cast<uint16_t>(2 * n + 30);
    FillPath(*this, value, provinces, n);
}

// Null bytes22 counts as four zeros.
CCreateCountryEvent::CCreateCountryEvent(const CObjectId& receiver, uint32_t value14, uint32_t value18,
                                         const uint8_t bytes22[4], const std::vector<uint32_t>& values)
    : CKVEvent32D(nullptr, 0)
{
    uint32_t n = CapCount(static_cast<uint32_t>(values.size()), 36, 4);
    data = NewBlock(4 * n + 36, _CKVEVT_CREATE_COUNTRY_, receiver);
    blockSize = static_cast<uint16_t>(4 * n + 36);
    SetU32(14, value14);
    SetU32(18, value18);
    for (int i = 0; i < 4; ++i)
        SetU8(22 + i, bytes22 ? bytes22[i] : 0);
    for (uint32_t i = 0; i < n; ++i) {
        SetU32(28 + 4 * i, values[i]);
        // The count grows with each entry; with no values it keeps the zero from NewBlock.
        SetU16(26, static_cast<uint16_t>(i + 1));
    }
}

namespace {
// Maps a type to the lowest number of its class, whose row supplies size and count layout. Numbers
// outside the catalogue map to themselves, so callers must check the range before indexing.
uint16_t ClassOf(uint16_t type) { return type < kEventTypeCount ? kEventCatalogue[type].classFirst : type; }
}  // namespace

// Types without a fixed size, or outside the catalogue, get a bare header. ClassOf is called anew
// for the size because classFirst is not yet set while the base is built.
CCatalogueEvent::CCatalogueEvent(uint16_t type, const CObjectId& receiver)
    : CKVEventBlock(type < kEventTypeCount && kEventCatalogue[ClassOf(type)].size ? kEventCatalogue[ClassOf(type)].size
                                                                                  : CEventData::kHeaderSize,
                    type, receiver),
      classFirst(ClassOf(type))
{
}

// Replaces the entry-less block with one that has room for count entries, left zero for the caller
// to fill. A row with size 36 and factor 4 gives 48 bytes for three entries.
CCatalogueEvent::CCatalogueEvent(uint16_t type, const CObjectId& receiver, uint32_t count)
    : CCatalogueEvent(type, receiver)
{
    // Row 0 merely keeps the reference valid for an unknown type; the range test below then
    // returns before it is used.
    const EventTypeInfo& info = kEventCatalogue[classFirst < kEventTypeCount ? classFirst : 0];
    if (type >= kEventTypeCount || info.countFactor == 0 || info.size == 0)
        return;
    const uint32_t n = CapCount(count, info.size, info.countFactor);
    delete[] data;
    blockSize = static_cast<uint16_t>(info.size + info.countFactor * n);
    data = NewBlock(blockSize, type, receiver);
    SetU16(info.countOffset, static_cast<uint16_t>(n));
}

// The type is read from the block itself, so its header must already be filled in.
CCatalogueEvent::CCatalogueEvent(uint8_t* block, uint16_t size)
    : CKVEventBlock(block, size), classFirst(ClassOf(GetType()))
{
}

// Counted types are measured from the count in the block, so changing that count changes the
// reported size.
uint16_t CCatalogueEvent::GetDataSize() const
{
    uint32_t size = CataloguedDataSize(classFirst, data, blockSize);
    return static_cast<uint16_t>(size ? size : CEventData::kHeaderSize);
}

// The caller owns the returned event, which owns the block. Options start at +16, and four zero
// bytes follow the last one.
CKVEvent* CreateOptionsEvent(const CObjectId& receiver, const std::vector<uint8_t>& options)
{
    uint32_t n = CapCount(static_cast<uint32_t>(options.size()), 20, 1);
    uint8_t* block = NewBlock(n + 20, _CKVEVT_SET_OPTIONS_, receiver);
    auto* event = new CCatalogueEvent(block, static_cast<uint16_t>(n + 20));
    event->SetU16(14, static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i)
        event->SetU8(16 + i, options[i]);
    return event;
}
