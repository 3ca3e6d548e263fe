// Event classes by payload record: one class per record, named after its data size.
// Every field is little-endian at an offset from the start of the data block (header included).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/KVEvent.h"

/** An event that owns a block it allocated, or one it took over. */
class CKVEventBlock : public CKVEvent {
public:
    /** A zeroed block of `size` bytes with the type and receiver written and a zero stamp. */
    CKVEventBlock(uint16_t size, uint16_t type, const CObjectId& receiver);
    /** Takes over a block of blockSize bytes allocated with new[]. */
    CKVEventBlock(uint8_t* block, uint16_t blockSize);
    /** A copy of the source's GetDataSize bytes; network off, local on. */
    explicit CKVEventBlock(const CKVEvent& source);
    // The override shows that the base destructor is virtual, so deleting an event through a
    // CKVEvent pointer, such as one returned by CreateEventOfClass or CreateOptionsEvent, also
    // runs this destructor. Code that holds events by the base pointer relies on that to reach the
    // block's owner.
    ~CKVEventBlock() override;
};

// The smallest record: 14 bytes is the header alone, and payload fields in the larger classes
// start at +14 or later. The four members below form the pattern that the other fixed-size classes
// repeat: a size constant, a constructor for a new event, one that takes over a block, and one
// that copies.
class CKVEvent14 : public CKVEventBlock {
public:
    // The size is a static constant because the constructor hands it to the base before the
    // derived object exists. A virtual GetDataSize call made inside the base constructor would not
    // yet reach this class's override.
    static constexpr uint16_t kSize = 14;
    // Builds a new event: the base allocates a zeroed block of kSize bytes, so payload fields that
    // are not set afterwards read as 0.
    CKVEvent14(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    // Wraps existing data. Ownership of the block passes to the event, so the caller must not
    // delete it or hand it to a second event. The bytes stay as they came, so bytes without an
    // accessor need not be zero here, unlike in a newly built event.
    CKVEvent14(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    // Explicit, so an event is not silently converted into another class when passed by reference.
    // The number of bytes copied comes from the source's own GetDataSize, not from this class's
    // kSize, so the source should have a record at least as long as this layout.
    explicit CKVEvent14(const CKVEvent& source) : CKVEventBlock(source) {}
    // Returns the constant and does not look at the block. The blockSize given to the take-over
    // constructor therefore has no influence on the reported size of a fixed class.
    uint16_t GetDataSize() const override { return kSize; }
};

// One payload byte at +14. The record still measures 16, since the sizes here are even; +15 has no
// accessor and is 0 in a newly built event.
class CKVEvent16 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 16;
    CKVEvent16(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent16(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent16(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // The numbers in accessor names are byte offsets from the start of the block, header included,
    // so +14 is the first payload byte. A name and the offset in its body must change together.
    uint8_t GetU8At14() const { return GetU8(14); }
    void SetU8At14(uint8_t value) { SetU8(14, value); }
};

// One 4-byte slot at +14 to +17. The classes 18B to 18E and CQuestionBoxEvent derive from this
// one, so a dynamic_cast to CKVEvent18 matches them as well; telling them apart needs a cast to
// the derived class.
class CKVEvent18 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 18;
    CKVEvent18(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent18(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent18(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // The u32, i32 and f32 accessors are three views of the same four bytes, not three fields.
    // Which view applies depends on the event type, and writing through one replaces what the
    // others return.
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    // The signed view of the slot: a value of -1 stored here reads as 4294967295 through
    // GetU32At14.
    int32_t GetI32At14() const { return GetI32(14); }
    void SetI32At14(int32_t value) { SetI32(14, value); }
    // The float view reinterprets the stored bytes and does not convert a number. A value written
    // with SetU32At14 does not come back as the same quantity here, so writer and reader must use
    // the same view.
    float GetF32At14() const { return GetF32(14); }
    void SetF32At14(float value) { SetF32(14, value); }
};

/** The layout of CKVEvent18, a class of its own. */
class CKVEvent18B : public CKVEvent18 {
public:
    using CKVEvent18::CKVEvent18;
};

/** The layout of CKVEvent18, a class of its own. */
class CKVEvent18C : public CKVEvent18 {
public:
    using CKVEvent18::CKVEvent18;
};

/** The layout of CKVEvent18, a class of its own. */
class CKVEvent18D : public CKVEvent18 {
public:
    using CKVEvent18::CKVEvent18;
};

/** The layout of CKVEvent18, a class of its own. */
class CKVEvent18E : public CKVEvent18 {
public:
    using CKVEvent18::CKVEvent18;
};

/** The question box's answer (302 or 303) with the question's value; local only. */
class CQuestionBoxEvent : public CKVEvent18 {
public:
    // This is the one constructor the class declares, and it does not inherit those of CKVEvent18.
    // An answer is therefore made from a type, a receiver and a value, not from a received block.
    CQuestionBoxEvent(uint16_t type, const CObjectId& receiver, uint32_t value) : CKVEvent18(type, receiver)
    {
        // Writes the slot at +14 that GetValue reads back, so the value travels inside the block
        // like the payload of other 18-byte events.
        SetU32At14(value);
        // Both flags are set in the body, after the base constructors have run, so they hold
        // whatever defaults the base chose. Together they keep the answer on this machine.
        network = 0;
        local = 1;
    }
    uint32_t GetValue() const { return GetU32At14(); }
};

// A u32 at +14 to +17 and a byte at +18; +19 has no accessor. Three classes share the size of 20
// bytes with different payloads, so the size alone does not identify the layout.
class CKVEvent20 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 20;
    CKVEvent20(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent20(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent20(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    uint8_t GetU8At18() const { return GetU8(18); }
    void SetU8At18(uint8_t value) { SetU8(18, value); }
};

// One object id at +14 to +19. An id takes six bytes in a block, which is why fields that follow
// an id lie 6 further on, as with the byte at +20 in CKVEvent22.
class CKVEvent20B : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 20;
    CKVEvent20B(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent20B(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent20B(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
};

// Has the u32 of CKVEvent20 at +14 but no accessor for +18 and +19. It is not related to
// CKVEvent20 by inheritance, so a cast to one never matches the other; CKVEvent20D does derive
// from this class.
class CKVEvent20C : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 20;
    CKVEvent20C(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent20C(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent20C(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
};

/** The layout of CKVEvent20C, a class of its own. */
class CKVEvent20D : public CKVEvent20C {
public:
    using CKVEvent20C::CKVEvent20C;
};

// An id at +14 to +19 followed by one byte at +20; +21 has no accessor. CKVEvent22B uses both of
// those bytes as a u16, so the two are not interchangeable even though their ids match.
class CKVEvent22 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 22;
    CKVEvent22(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent22(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent22(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint8_t GetU8At20() const { return GetU8(20); }
    void SetU8At20(uint8_t value) { SetU8(20, value); }
};

// An id and then a u16 that fills +20 and +21, the last bytes of the record. Reading such a block
// as CKVEvent22 would return just the low byte of the u16, because fields are little-endian: 300
// would read as 44.
class CKVEvent22B : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 22;
    CKVEvent22B(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent22B(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent22B(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint16_t GetU16At20() const { return GetU16(20); }
    void SetU16At20(uint16_t value) { SetU16(20, value); }
};

// A float at +14 and a signed integer at +18 fill the eight payload bytes. CKVEvent22D has two u32
// at the same offsets, so mixing the two classes would turn the float's bytes into an unrelated
// integer.
class CKVEvent22C : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 22;
    CKVEvent22C(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent22C(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent22C(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    float GetF32At14() const { return GetF32(14); }
    void SetF32At14(float value) { SetF32(14, value); }
    int32_t GetI32At18() const { return GetI32(18); }
    void SetI32At18(int32_t value) { SetI32(18, value); }
};

// Two u32 at +14 and +18, which leave no spare byte before the end at 22.
class CKVEvent22D : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 22;
    CKVEvent22D(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent22D(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent22D(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    uint32_t GetU32At18() const { return GetU32(18); }
    void SetU32At18(uint32_t value) { SetU32(18, value); }
};

// An id at +14 and a u32 at +20 fill the record exactly. The classes 24B, 24C and 24I derive from
// this one and so pass a dynamic_cast to it. CKVEvent24E has the same fields but stands apart and
// does not.
class CKVEvent24 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 24;
    CKVEvent24(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent24(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent24(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint32_t GetU32At20() const { return GetU32(20); }
    void SetU32At20(uint32_t value) { SetU32(20, value); }
};

/** The layout of CKVEvent24, a class of its own. */
class CKVEvent24B : public CKVEvent24 {
public:
    using CKVEvent24::CKVEvent24;
};

/** The layout of CKVEvent24, a class of its own. */
class CKVEvent24C : public CKVEvent24 {
public:
    using CKVEvent24::CKVEvent24;
};

// Two country numbers at +14 and +18 and two single bytes at +22 and +23. CAnnexationRequestEvent
// builds on this layout and takes its sender from the country at +14, so moving that field would
// change who appears as the requester.
class CKVEvent24D : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 24;
    CKVEvent24D(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent24D(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent24D(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // Country numbers are stored as plain u32 values, not as six-byte ids. Code that needs an id
    // wraps the number, as the sender overrides further down do with CObjectId(3, country).
    uint32_t GetCountryAt14() const { return GetU32(14); }
    void SetCountryAt14(uint32_t value) { SetU32(14, value); }
    uint32_t GetCountryAt18() const { return GetU32(18); }
    void SetCountryAt18(uint32_t value) { SetU32(18, value); }
    uint8_t GetU8At22() const { return GetU8(22); }
    void SetU8At22(uint8_t value) { SetU8(22, value); }
    uint8_t GetU8At23() const { return GetU8(23); }
    void SetU8At23(uint8_t value) { SetU8(23, value); }
};

// The same offsets as CKVEvent24, declared separately with a constructor that also takes the
// payload. Since neither derives from the other, code that handles CKVEvent24 by cast does not see
// this class.
class CKVEvent24E : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 24;
    CKVEvent24E(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent24E(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent24E(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // Takes the whole payload, so no setter call is needed afterwards. The two parameters
    // correspond to the two fields, the id at +14 and the u32 at +20.
    CKVEvent24E(uint16_t type, const CObjectId& receiver, const CObjectId& id, uint32_t value);
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint32_t GetU32At20() const { return GetU32(20); }
    void SetU32At20(uint32_t value) { SetU32(20, value); }
};

// A u32 at +14 and a date at +18. A date takes six bytes in a block, like an id, so it reaches
// exactly to the end at 24.
class CKVEvent24F : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 24;
    CKVEvent24F(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent24F(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent24F(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // Value and date have different types, so a swapped pair does not slip through unnoticed as it
    // could with two plain integers.
    CKVEvent24F(uint16_t type, const CObjectId& receiver, uint32_t value, const CGameDate& date);
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    CGameDate GetDateAt18() const { return GetDate(18); }
    void SetDateAt18(const CGameDate& value) { SetDate(18, value); }
};

// Carries ten payload bytes, +14 to +23, but offers no accessors for them. A newly built event
// leaves them zero, and a block that is taken over or copied keeps its contents. CKVEvent24J
// derives from this class.
class CKVEvent24G : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 24;
    CKVEvent24G(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent24G(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent24G(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
};

// An id at +14; the four bytes from +20 to +23 have no accessor. CKVEvent24 reads a u32 there,
// which makes this a distinct class even though the size and the id agree.
class CKVEvent24H : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 24;
    CKVEvent24H(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent24H(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent24H(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
};

/** The layout of CKVEvent24, a class of its own. */
class CKVEvent24I : public CKVEvent24 {
public:
    using CKVEvent24::CKVEvent24;
};

/** The layout of CKVEvent24G, a class of its own. */
class CKVEvent24J : public CKVEvent24G {
public:
    using CKVEvent24G::CKVEvent24G;
};

// The layout of CKVEvent24D with a third byte at +24; +25 has no accessor. The shared offsets are
// repeated and not inherited, so a change to one class does not reach the other.
class CKVEvent26 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 26;
    CKVEvent26(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent26(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent26(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetCountryAt14() const { return GetU32(14); }
    void SetCountryAt14(uint32_t value) { SetU32(14, value); }
    uint32_t GetCountryAt18() const { return GetU32(18); }
    void SetCountryAt18(uint32_t value) { SetU32(18, value); }
    uint8_t GetU8At22() const { return GetU8(22); }
    void SetU8At22(uint8_t value) { SetU8(22, value); }
    uint8_t GetU8At23() const { return GetU8(23); }
    void SetU8At23(uint8_t value) { SetU8(23, value); }
    uint8_t GetU8At24() const { return GetU8(24); }
    void SetU8At24(uint8_t value) { SetU8(24, value); }
};

// Here the u32 comes before the id, which moves the id to +18 to +23; most of the layouts with an
// id start it at +14. The byte at +24 follows, and +25 has no accessor.
class CKVEvent26B : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 26;
    CKVEvent26B(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent26B(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent26B(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // The three payload parameters stand in block order: u32, id, byte. Their types differ, and
    // each matches one accessor pair below.
    CKVEvent26B(uint16_t type, const CObjectId& receiver, uint32_t value, const CObjectId& id, uint8_t flag);
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    CObjectId GetIdAt18() const { return GetId(18); }
    void SetIdAt18(const CObjectId& value) { SetId(18, value); }
    uint8_t GetU8At24() const { return GetU8(24); }
    void SetU8At24(uint8_t value) { SetU8(24, value); }
};

// Two ids, at +14 and +20, fill the record. The classes 26D, 26F and 26G derive from it and share
// its accessors, so a changed offset here changes all four classes.
class CKVEvent26C : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 26;
    CKVEvent26C(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent26C(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent26C(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    CObjectId GetIdAt20() const { return GetId(20); }
    void SetIdAt20(const CObjectId& value) { SetId(20, value); }
};

/** The layout of CKVEvent26C, a class of its own. */
class CKVEvent26D : public CKVEvent26C {
public:
    using CKVEvent26C::CKVEvent26C;
};

// An id, then a country number at +20 and a byte at +24, with no accessor for +25. The country
// starts where CKVEvent26C has its second id, so the two layouts agree on the first id alone.
class CKVEvent26E : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 26;
    CKVEvent26E(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent26E(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent26E(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint32_t GetCountryAt20() const { return GetU32(20); }
    void SetCountryAt20(uint32_t value) { SetU32(20, value); }
    uint8_t GetU8At24() const { return GetU8(24); }
    void SetU8At24(uint8_t value) { SetU8(24, value); }
};

/** The layout of CKVEvent26C, a class of its own. */
class CKVEvent26F : public CKVEvent26C {
public:
    using CKVEvent26C::CKVEvent26C;
};

/** The layout of CKVEvent26C, a class of its own. */
class CKVEvent26G : public CKVEvent26C {
public:
    using CKVEvent26C::CKVEvent26C;
};

// Three u32 at +14, +18 and +22, then a byte at +26; +27 has no accessor. The long constructor
// does not follow block order, so its arguments must be checked against the offsets and not
// against the order of the accessors.
class CKVEvent28 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 28;
    CKVEvent28(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent28(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent28(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    /** +22 <- first, +14 <- second, +18 <- third, +26 <- flag. */
    CKVEvent28(uint16_t type, const CObjectId& receiver, uint32_t first, uint32_t second, uint32_t third, uint8_t flag);
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    uint32_t GetU32At18() const { return GetU32(18); }
    void SetU32At18(uint32_t value) { SetU32(18, value); }
    // Receives the constructor's first number, while +14 receives the second and +18 the third.
    // Passing 7, 8, 9 gives 8 at +14, 9 at +18 and 7 here.
    uint32_t GetCountryAt22() const { return GetU32(22); }
    void SetCountryAt22(uint32_t value) { SetU32(22, value); }
    uint8_t GetU8At26() const { return GetU8(26); }
    void SetU8At26(uint8_t value) { SetU8(26, value); }
};

// An id at +18 and a country at +24, with no accessor for the four bytes from +14 to +17.
// CPeaceReplyEvent derives from this class and names the country at +24 as its sender.
class CKVEvent28B : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 28;
    CKVEvent28B(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent28B(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent28B(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    /** +14 stays unset. */
    CKVEvent28B(uint16_t type, const CObjectId& receiver, const CObjectId& id, uint32_t country);
    CObjectId GetIdAt18() const { return GetId(18); }
    void SetIdAt18(const CObjectId& value) { SetId(18, value); }
    uint32_t GetCountryAt24() const { return GetU32(24); }
    void SetCountryAt24(uint32_t value) { SetU32(24, value); }
};

// An id followed by two u32 at +20 and +24, which reach the end at 28. It is CKVEvent24 with one
// more u32, though not derived from it.
class CKVEvent28C : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 28;
    CKVEvent28C(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent28C(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent28C(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint32_t GetU32At20() const { return GetU32(20); }
    void SetU32At20(uint32_t value) { SetU32(20, value); }
    uint32_t GetU32At24() const { return GetU32(24); }
    void SetU32At24(uint32_t value) { SetU32(24, value); }
};

// Two country numbers with an id between them: +14, +18 and +24, then a byte at +28; +29 has no
// accessor. CAllianceRequestEvent derives from this class and uses the later country, at +24, as
// its sender.
class CKVEvent30 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 30;
    CKVEvent30(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent30(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent30(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetCountryAt14() const { return GetU32(14); }
    void SetCountryAt14(uint32_t value) { SetU32(14, value); }
    CObjectId GetIdAt18() const { return GetId(18); }
    void SetIdAt18(const CObjectId& value) { SetId(18, value); }
    uint32_t GetCountryAt24() const { return GetU32(24); }
    void SetCountryAt24(uint32_t value) { SetU32(24, value); }
    uint8_t GetU8At28() const { return GetU8(28); }
    void SetU8At28(uint8_t value) { SetU8(28, value); }
};

// Sixteen payload bytes without accessors, as in CKVEvent24G. The class gives such records a type
// and a correct size, so they can be built, copied and taken over without their content being
// interpreted.
class CKVEvent30B : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 30;
    CKVEvent30B(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent30B(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent30B(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
};

// An id, a u32 at +20, a byte at +24 and a second u32 at +26. The byte at +25 is a gap that keeps
// the last field on an even offset; it has no accessor.
class CKVEvent30C : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 30;
    CKVEvent30C(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent30C(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent30C(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint32_t GetU32At20() const { return GetU32(20); }
    void SetU32At20(uint32_t value) { SetU32(20, value); }
    uint8_t GetU8At24() const { return GetU8(24); }
    void SetU8At24(uint8_t value) { SetU8(24, value); }
    uint32_t GetU32At26() const { return GetU32(26); }
    void SetU32At26(uint32_t value) { SetU32(26, value); }
};

/** An army's three transport fields; +29 is padding, written 0. */
class CKVEvent30D : public CKVEventBlock {
public:
    // Same size as the other 30-byte classes but a different split: two 4-byte fields at +20 and
    // +24 and a byte at +28, where CKVEvent30C has its byte at +24 and its last u32 at +26.
    static constexpr uint16_t kSize = 30;
    CKVEvent30D(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent30D(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent30D(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    // Signed, as is the field at +24, so negative values survive the round trip. Both use the i32
    // accessors for reading and writing, which keeps the sign handling in one place.
    int32_t GetI32At20() const { return GetI32(20); }
    void SetI32At20(int32_t value) { SetI32(20, value); }
    int32_t GetI32At24() const { return GetI32(24); }
    void SetI32At24(int32_t value) { SetI32(24, value); }
    uint8_t GetU8At28() const { return GetU8(28); }
    void SetU8At28(uint8_t value) { SetU8(28, value); }
};

// Ids at both ends, +14 and +26, with two bytes and a u32 between them. The bytes at +20 and +21
// are separate fields, so the u32 starts at +22 and the second id ends exactly at 32.
class CKVEvent32 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 32;
    CKVEvent32(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent32(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent32(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint8_t GetU8At20() const { return GetU8(20); }
    void SetU8At20(uint8_t value) { SetU8(20, value); }
    uint8_t GetU8At21() const { return GetU8(21); }
    void SetU8At21(uint8_t value) { SetU8(21, value); }
    uint32_t GetU32At22() const { return GetU32(22); }
    void SetU32At22(uint32_t value) { SetU32(22, value); }
    CObjectId GetIdAt26() const { return GetId(26); }
    void SetIdAt26(const CObjectId& value) { SetId(26, value); }
};

// Two ids side by side at +14 and +20, a byte at +26 and a u32 at +28. The byte at +27 has no
// accessor; it pads the single byte to an even offset.
class CKVEvent32B : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 32;
    CKVEvent32B(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent32B(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent32B(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    CObjectId GetIdAt20() const { return GetId(20); }
    void SetIdAt20(const CObjectId& value) { SetId(20, value); }
    uint8_t GetU8At26() const { return GetU8(26); }
    void SetU8At26(uint8_t value) { SetU8(26, value); }
    uint32_t GetU32At28() const { return GetU32(28); }
    void SetU32At28(uint32_t value) { SetU32(28, value); }
};

// Like CKVEvent32B up to +25, but a u16 fills +26 and +27 and the last field is signed. A negative
// number written here would read as a large u32 through the other class.
class CKVEvent32C : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 32;
    CKVEvent32C(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent32C(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent32C(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    CObjectId GetIdAt20() const { return GetId(20); }
    void SetIdAt20(const CObjectId& value) { SetId(20, value); }
    uint16_t GetU16At26() const { return GetU16(26); }
    void SetU16At26(uint16_t value) { SetU16(26, value); }
    int32_t GetI32At28() const { return GetI32(28); }
    void SetI32At28(int32_t value) { SetI32(28, value); }
};

// Six 4-byte values in a row from +14 to +37, so field k, counted from 0, lies at 14 + 4k: the
// fourth, k = 3, is at +26. The first is named as a country and the rest stay plain numbers.
class CKVEvent38 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 38;
    CKVEvent38(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent38(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent38(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetCountryAt14() const { return GetU32(14); }
    void SetCountryAt14(uint32_t value) { SetU32(14, value); }
    uint32_t GetU32At18() const { return GetU32(18); }
    void SetU32At18(uint32_t value) { SetU32(18, value); }
    uint32_t GetU32At22() const { return GetU32(22); }
    void SetU32At22(uint32_t value) { SetU32(22, value); }
    uint32_t GetU32At26() const { return GetU32(26); }
    void SetU32At26(uint32_t value) { SetU32(26, value); }
    uint32_t GetU32At30() const { return GetU32(30); }
    void SetU32At30(uint32_t value) { SetU32(30, value); }
    uint32_t GetU32At34() const { return GetU32(34); }
    void SetU32At34(uint32_t value) { SetU32(34, value); }
};

// An id, four u32 from +20 to +35 and a byte at +36; +37 has no accessor. CKVEvent46 starts with
// the same fields at the same offsets and adds two countries behind them.
class CKVEvent38B : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 38;
    CKVEvent38B(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent38B(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent38B(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint32_t GetU32At20() const { return GetU32(20); }
    void SetU32At20(uint32_t value) { SetU32(20, value); }
    uint32_t GetU32At24() const { return GetU32(24); }
    void SetU32At24(uint32_t value) { SetU32(24, value); }
    uint32_t GetU32At28() const { return GetU32(28); }
    void SetU32At28(uint32_t value) { SetU32(28, value); }
    uint32_t GetU32At32() const { return GetU32(32); }
    void SetU32At32(uint32_t value) { SetU32(32, value); }
    uint8_t GetU8At36() const { return GetU8(36); }
    void SetU8At36(uint8_t value) { SetU8(36, value); }
};

// Four ids in a row, six bytes apart: +14, +20, +26 and +32, ending at 38.
class CKVEvent38C : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 38;
    CKVEvent38C(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent38C(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent38C(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // The four ids have the same type, so the compiler does not notice two that are swapped.
    // Callers have to keep the order deliberately.
    CKVEvent38C(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b, const CObjectId& c, const CObjectId& d);
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    CObjectId GetIdAt20() const { return GetId(20); }
    void SetIdAt20(const CObjectId& value) { SetId(20, value); }
    CObjectId GetIdAt26() const { return GetId(26); }
    void SetIdAt26(const CObjectId& value) { SetId(26, value); }
    CObjectId GetIdAt32() const { return GetId(32); }
    void SetIdAt32(const CObjectId& value) { SetId(32, value); }
};

// Three ids, two country numbers at +32 and +36, and two bytes at +40 and +41, with no gaps.
// CWarSetupEvent derives from this class and answers the country at +32 as its sender.
class CKVEvent42 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 42;
    CKVEvent42(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent42(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent42(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // Groups of neighbouring parameters share a type: three ids, two countries, two flags. Inside
    // a group a swap compiles without complaint, so check the order at each call.
    CKVEvent42(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b, const CObjectId& c,
               uint32_t firstCountry, uint32_t secondCountry, uint8_t flagA, uint8_t flagB);
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    CObjectId GetIdAt20() const { return GetId(20); }
    void SetIdAt20(const CObjectId& value) { SetId(20, value); }
    CObjectId GetIdAt26() const { return GetId(26); }
    void SetIdAt26(const CObjectId& value) { SetId(26, value); }
    // CWarSetupEvent reads this offset directly to form its sender id. Moving the field means
    // changing that override too.
    uint32_t GetCountryAt32() const { return GetU32(32); }
    void SetCountryAt32(uint32_t value) { SetU32(32, value); }
    uint32_t GetCountryAt36() const { return GetU32(36); }
    void SetCountryAt36(uint32_t value) { SetU32(36, value); }
    uint8_t GetU8At40() const { return GetU8(40); }
    void SetU8At40(uint8_t value) { SetU8(40, value); }
    uint8_t GetU8At41() const { return GetU8(41); }
    void SetU8At41(uint8_t value) { SetU8(41, value); }
};

// The layout has several places without accessors: +14 to +17, +28 and +29, and +37. The known
// fields are an id at +18, a country at +24, a date at +30, a byte at +36 and a u32 at +38.
class CKVEvent42B : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 42;
    CKVEvent42B(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent42B(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent42B(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // The parameters do not stand in block order: the date comes first here, although its field at
    // +30 lies behind the id at +18 and the country at +24. Country and value are both u32, so
    // take care not to exchange them.
    CKVEvent42B(uint16_t type, const CObjectId& receiver, const CGameDate& date, const CObjectId& id, uint32_t country,
                uint8_t flag, uint32_t value);
    CObjectId GetIdAt18() const { return GetId(18); }
    void SetIdAt18(const CObjectId& value) { SetId(18, value); }
    uint32_t GetCountryAt24() const { return GetU32(24); }
    void SetCountryAt24(uint32_t value) { SetU32(24, value); }
    CGameDate GetDateAt30() const { return GetDate(30); }
    void SetDateAt30(const CGameDate& value) { SetDate(30, value); }
    uint8_t GetU8At36() const { return GetU8(36); }
    void SetU8At36(uint8_t value) { SetU8(36, value); }
    uint32_t GetU32At38() const { return GetU32(38); }
    void SetU32At38(uint32_t value) { SetU32(38, value); }
};

// Four ids from +14 to +37, as in CKVEvent38C, and a u32 at +38.
class CKVEvent42C : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 42;
    CKVEvent42C(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent42C(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent42C(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    /** The third and fourth ids go to +32 and +26, in that order. */
    CKVEvent42C(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b, const CObjectId& c,
                const CObjectId& d, uint32_t value);
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    CObjectId GetIdAt20() const { return GetId(20); }
    void SetIdAt20(const CObjectId& value) { SetId(20, value); }
    // Holds the constructor's fourth id, d, while the third, c, is read with GetIdAt32. Code that
    // pairs constructor arguments with accessors by position would confuse these two.
    CObjectId GetIdAt26() const { return GetId(26); }
    void SetIdAt26(const CObjectId& value) { SetId(26, value); }
    CObjectId GetIdAt32() const { return GetId(32); }
    void SetIdAt32(const CObjectId& value) { SetId(32, value); }
    uint32_t GetU32At38() const { return GetU32(38); }
    void SetU32At38(uint32_t value) { SetU32(38, value); }
};

// The first 38 bytes are laid out as in CKVEvent38B: an id, four u32 and a byte at +36. After the
// gap at +37 follow two country numbers at +38 and +42, which end the record at 46.
class CKVEvent46 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 46;
    CKVEvent46(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent46(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent46(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint32_t GetU32At20() const { return GetU32(20); }
    void SetU32At20(uint32_t value) { SetU32(20, value); }
    uint32_t GetU32At24() const { return GetU32(24); }
    void SetU32At24(uint32_t value) { SetU32(24, value); }
    uint32_t GetU32At28() const { return GetU32(28); }
    void SetU32At28(uint32_t value) { SetU32(28, value); }
    uint32_t GetU32At32() const { return GetU32(32); }
    void SetU32At32(uint32_t value) { SetU32(32, value); }
    uint8_t GetU8At36() const { return GetU8(36); }
    void SetU8At36(uint8_t value) { SetU8(36, value); }
    uint32_t GetCountryAt38() const { return GetU32(38); }
    void SetCountryAt38(uint32_t value) { SetU32(38, value); }
    uint32_t GetCountryAt42() const { return GetU32(42); }
    void SetCountryAt42(uint32_t value) { SetU32(42, value); }
};

// An id, three single bytes from +20 to +22 and a text field that takes up the rest of the block.
class CKVEvent88 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 88;
    CKVEvent88(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent88(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent88(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    uint8_t GetU8At20() const { return GetU8(20); }
    void SetU8At20(uint8_t value) { SetU8(20, value); }
    uint8_t GetU8At21() const { return GetU8(21); }
    void SetU8At21(uint8_t value) { SetU8(21, value); }
    uint8_t GetU8At22() const { return GetU8(22); }
    void SetU8At22(uint8_t value) { SetU8(22, value); }
    // The field begins at the odd offset 23 and is 65 bytes wide, so it ends exactly at 23 + 65 =
    // 88. The width is repeated in the setter; both must stay equal and must not pass kSize.
    const char* GetTextAt23() const { return GetText(23, 65); }
    void SetTextAt23(const char* text) { SetText(23, 65, text); }
};

// A u32 at +14, three ids at +18, +24 and +30, and a text from +36 to the end. The classes 100B
// and 100C derive from this one and so also match a cast to CKVEvent100.
class CKVEvent100 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 100;
    CKVEvent100(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent100(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent100(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    CObjectId GetIdAt18() const { return GetId(18); }
    void SetIdAt18(const CObjectId& value) { SetId(18, value); }
    CObjectId GetIdAt24() const { return GetId(24); }
    void SetIdAt24(const CObjectId& value) { SetId(24, value); }
    CObjectId GetIdAt30() const { return GetId(30); }
    void SetIdAt30(const CObjectId& value) { SetId(30, value); }
    // 64 bytes from +36 reach exactly to 100. That is room for 63 characters and a terminator.
    const char* GetTextAt36() const { return GetText(36, 64); }
    void SetTextAt36(const char* text) { SetText(36, 64, text); }
};

/** The layout of CKVEvent100, a class of its own. */
class CKVEvent100B : public CKVEvent100 {
public:
    using CKVEvent100::CKVEvent100;
};

/** The layout of CKVEvent100, a class of its own. */
class CKVEvent100C : public CKVEvent100 {
public:
    using CKVEvent100::CKVEvent100;
};

// The record mixes ids, bytes, a name and four closing u32. Two groups of four bytes, +28 to +31
// and +100 to +103, have no accessors here; the second long constructor fills them from its arrays
// and the first leaves them zero. The byte at +105 has no accessor either.
class CKVEvent122 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 122;
    CKVEvent122(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent122(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent122(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    /** The name keeps at most 63 characters; +28..+31 and +100..+103 are zero. */
    CKVEvent122(uint16_t type, const CObjectId& receiver, const CObjectId& item, const CObjectId& second, uint8_t b26,
                uint8_t b27, uint16_t w32, const char* name, uint8_t b98, uint8_t b99, uint8_t b104, uint32_t d118,
                uint32_t d106, uint32_t d110, uint32_t d114);
    /** The same with +28..+31 and +100..+103 from the two groups (the division form). */
    CKVEvent122(uint16_t type, const CObjectId& receiver, const CObjectId& item, const CObjectId& second, uint8_t b26,
                uint8_t b27, const uint8_t group28[4], uint16_t w32, const char* name, uint8_t b98, uint8_t b99,
                const uint8_t group100[4], uint8_t b104, uint32_t d118, uint32_t d106, uint32_t d110, uint32_t d114);
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
    CObjectId GetIdAt20() const { return GetId(20); }
    void SetIdAt20(const CObjectId& value) { SetId(20, value); }
    uint8_t GetU8At26() const { return GetU8(26); }
    void SetU8At26(uint8_t value) { SetU8(26, value); }
    uint8_t GetU8At27() const { return GetU8(27); }
    void SetU8At27(uint8_t value) { SetU8(27, value); }
    // Lies behind the four-byte group at +28, hence the jump from +27 to +32.
    uint16_t GetU16At32() const { return GetU16(32); }
    void SetU16At32(uint16_t value) { SetU16(32, value); }
    // The name field covers +34 to +97. Its 64 bytes include the terminator, which is why the
    // constructors keep at most 63 characters.
    const char* GetTextAt34() const { return GetText(34, 64); }
    void SetTextAt34(const char* text) { SetText(34, 64, text); }
    uint8_t GetU8At98() const { return GetU8(98); }
    void SetU8At98(uint8_t value) { SetU8(98, value); }
    uint8_t GetU8At99() const { return GetU8(99); }
    void SetU8At99(uint8_t value) { SetU8(99, value); }
    uint8_t GetU8At104() const { return GetU8(104); }
    void SetU8At104(uint8_t value) { SetU8(104, value); }
    uint32_t GetU32At106() const { return GetU32(106); }
    void SetU32At106(uint32_t value) { SetU32(106, value); }
    uint32_t GetU32At110() const { return GetU32(110); }
    void SetU32At110(uint32_t value) { SetU32(110, value); }
    uint32_t GetU32At114() const { return GetU32(114); }
    void SetU32At114(uint32_t value) { SetU32(114, value); }
    // The last field in the block, but in both long constructors its parameter d118 stands ahead
    // of d106, d110 and d114. All four are u32, so a call written in block order compiles and puts
    // the values into the wrong fields.
    uint32_t GetU32At118() const { return GetU32(118); }
    void SetU32At118(uint32_t value) { SetU32(118, value); }
};

// A u32 at +14, another at +42, an id at +46, a 64-byte text at +52 and two dates. The 24 bytes
// from +18 to +41 have no accessor; a new event leaves them zero and a copied or taken-over block
// keeps them.
class CKVEvent128 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 128;
    CKVEvent128(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent128(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent128(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    uint32_t GetU32At42() const { return GetU32(42); }
    void SetU32At42(uint32_t value) { SetU32(42, value); }
    CObjectId GetIdAt46() const { return GetId(46); }
    void SetIdAt46(const CObjectId& value) { SetId(46, value); }
    const char* GetTextAt52() const { return GetText(52, 64); }
    void SetTextAt52(const char* text) { SetText(52, 64, text); }
    // The text ends at 52 + 64 = 116, where this date starts. The second date follows six bytes
    // later at +122 and ends the record at 128.
    CGameDate GetDateAt116() const { return GetDate(116); }
    void SetDateAt116(const CGameDate& value) { SetDate(116, value); }
    CGameDate GetDateAt122() const { return GetDate(122); }
    void SetDateAt122(const CGameDate& value) { SetDate(122, value); }
};

// A u32, a text of 128 bytes from +18 to +145 and two more u32 at +146 and +150. The text is twice
// as wide as the name fields of CKVEvent100, CKVEvent122 and CKVEvent128.
class CKVEvent154 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 154;
    CKVEvent154(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent154(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent154(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    /** The scenario message: type 2 to the system receiver. */
    CKVEvent154(uint32_t value, const char* text, uint32_t first, uint32_t second);
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    // The width of 128 must agree with the setter and with the next field: 18 + 128 = 146.
    // Widening the text without moving the two u32 would let it overwrite them.
    const char* GetTextAt18() const { return GetText(18, 128); }
    void SetTextAt18(const char* text) { SetText(18, 128, text); }
    uint32_t GetU32At146() const { return GetU32(146); }
    void SetU32At146(uint32_t value) { SetU32(146, value); }
    uint32_t GetU32At150() const { return GetU32(150); }
    void SetU32At150(uint32_t value) { SetU32(150, value); }
};

// Just the id at +14 has accessors; the 156 bytes from +20 to +175 are carried along without being
// interpreted.
class CKVEvent176 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 176;
    CKVEvent176(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent176(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent176(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt14() const { return GetId(14); }
    void SetIdAt14(const CObjectId& value) { SetId(14, value); }
};

// The largest fixed layout here, with named accessors for its main fields: five u32 from +14, an
// id at +34, the offer table at +40, the resource amounts at +200 and some single values up to
// +230. The byte at +231 has no accessor.
class CKVEvent232 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 232;
    CKVEvent232(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent232(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent232(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    // Takes the fields from +14 to +39, in block order. The offers, the resource amounts and the
    // values from +224 on have no parameter and are set through their own setters after
    // construction.
    CKVEvent232(uint16_t type, const CObjectId& receiver, uint32_t action, uint32_t answer, uint32_t actor,
                uint32_t addressed, uint32_t value, const CObjectId& agreement);
    uint32_t GetActionCode() const { return GetU32(14); }
    void SetActionCode(uint32_t v) { SetU32(14, v); }
    uint32_t GetAnswer() const { return GetU32(18); }
    void SetAnswer(uint32_t v) { SetU32(18, v); }
    uint32_t GetActingCountry() const { return GetU32(22); }
    void SetActingCountry(uint32_t v) { SetU32(22, v); }
    uint32_t GetAddressedCountry() const { return GetU32(26); }
    void SetAddressedCountry(uint32_t v) { SetU32(26, v); }
    uint32_t GetU32At30() const { return GetU32(30); }
    void SetU32At30(uint32_t v) { SetU32(30, v); }
    CObjectId GetAgreementId() const { return GetId(34); }
    void SetAgreementId(const CObjectId& v) { SetId(34, v); }
    /** The offer block: eight groups of five u32 from +40. */
    uint32_t GetOffer(int group, int index) const { return GetU32(40 + 20 * group + 4 * index); }
    // A group is 20 bytes wide (five u32), so group 2, index 3 lies at 40 + 40 + 12 = 92. Valid
    // groups are 0 to 7 and valid indexes 0 to 4; the last entry is at +196. The arguments are not
    // checked: index 5 would address the first entry of the next group.
    void SetOffer(int group, int index, uint32_t v) { SetU32(40 + 20 * group + 4 * index, v); }
    /** Six f32 resource amounts from +200. */
    float GetResourceAmount(int index) const { return GetF32(200 + 4 * index); }
    // Valid indexes are 0 to 5: index 5 lies at +220 and ends at 224, where the next byte field
    // begins. An index of 6 would write over the fields at +224 to +227.
    void SetResourceAmount(int index, float v) { SetF32(200 + 4 * index, v); }
    uint8_t GetU8At224() const { return GetU8(224); }
    void SetU8At224(uint8_t v) { SetU8(224, v); }
    uint8_t GetU8At225() const { return GetU8(225); }
    void SetU8At225(uint8_t v) { SetU8(225, v); }
    // Starts at +226, right behind the two bytes at +224 and +225. It is not aligned to four
    // bytes, so it must go through the accessors and not through a pointer to u32.
    uint32_t GetU32At226() const { return GetU32(226); }
    void SetU32At226(uint32_t v) { SetU32(226, v); }
    uint8_t GetU8At230() const { return GetU8(230); }
    void SetU8At230(uint8_t v) { SetU8(230, v); }
};

// The fixed start of the peace offer: ids at +18 and +24, u32 at +30 and +34, and a u16 at +66.
// CPeaceOfferEvent derives from it, uses the u16 as its pair count and replaces the size of 76
// with one computed from that count.
class CKVEvent76 : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 76;
    CKVEvent76(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent76(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent76(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    CObjectId GetIdAt18() const { return GetId(18); }
    void SetIdAt18(const CObjectId& value) { SetId(18, value); }
    CObjectId GetIdAt24() const { return GetId(24); }
    void SetIdAt24(const CObjectId& value) { SetId(24, value); }
    uint32_t GetU32At30() const { return GetU32(30); }
    void SetU32At30(uint32_t value) { SetU32(30, value); }
    uint32_t GetU32At34() const { return GetU32(34); }
    void SetU32At34(uint32_t value) { SetU32(34, value); }
    // A plain number in this class, but the pair count in CPeaceOfferEvent, where it decides the
    // reported size. Changing it on such an event changes how many bytes a copy takes.
    uint16_t GetU16At66() const { return GetU16(66); }
    void SetU16At66(uint16_t value) { SetU16(66, value); }
};

// The fixed start of the path events: u16 values at +20 and +22, with no accessors for +14 to +19.
// CUnitPathEvent derives from it directly and CConvoyPathEvent through CKVEvent26I; both treat +22
// as a count and place their list from +24 on.
class CKVEvent26H : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 26;
    CKVEvent26H(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent26H(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent26H(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint16_t GetU16At20() const { return GetU16(20); }
    void SetU16At20(uint16_t value) { SetU16(20, value); }
    // The derived path classes compute their size from this field, so SetU16At22 on a path event
    // changes its reported length without adding or removing provinces.
    uint16_t GetU16At22() const { return GetU16(22); }
    void SetU16At22(uint16_t value) { SetU16(22, value); }
};

/** The layout of CKVEvent26H, a class of its own. */
class CKVEvent26I : public CKVEvent26H {
public:
    using CKVEvent26H::CKVEvent26H;
};

// Two u32, four single bytes from +22 to +25 and a u16 at +26; +28 to +31 have no accessor.
// CCreateCountryEvent derives from it, uses the u16 as a count and starts its list of values at
// +28.
class CKVEvent32D : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 32;
    CKVEvent32D(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    CKVEvent32D(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVEvent32D(const CKVEvent& source) : CKVEventBlock(source) {}
    uint16_t GetDataSize() const override { return kSize; }
    uint32_t GetU32At14() const { return GetU32(14); }
    void SetU32At14(uint32_t value) { SetU32(14, value); }
    uint32_t GetU32At18() const { return GetU32(18); }
    void SetU32At18(uint32_t value) { SetU32(18, value); }
    uint8_t GetU8At22() const { return GetU8(22); }
    void SetU8At22(uint8_t value) { SetU8(22, value); }
    uint8_t GetU8At23() const { return GetU8(23); }
    void SetU8At23(uint8_t value) { SetU8(23, value); }
    uint8_t GetU8At24() const { return GetU8(24); }
    void SetU8At24(uint8_t value) { SetU8(24, value); }
    uint8_t GetU8At25() const { return GetU8(25); }
    void SetU8At25(uint8_t value) { SetU8(25, value); }
    uint16_t GetU16At26() const { return GetU16(26); }
    void SetU16At26(uint16_t value) { SetU16(26, value); }
};

// Diplomatic requests answer the requesting country as their sender.
class CAnnexationRequestEvent : public CKVEvent24D {
public:
    using CKVEvent24D::CKVEvent24D;
    // Forms the sender from the payload: id type 3 with the country number at +14, the same field
    // as GetCountryAt14. A country 5 stored there gives the id (3, 5). SetCountryAt14 therefore
    // also changes the sender.
    void GetSenderId(CObjectId& out) const override { out = CObjectId(3, GetU32(14)); }
};
// Adds a sender to the layout of CKVEvent30, which holds two countries. The inherited constructors
// cover building, taking over and copying, so nothing but the sender differs from the base.
class CAllianceRequestEvent : public CKVEvent30 {
public:
    using CKVEvent30::CKVEvent30;
    // Uses the second country, at +24, and not the one at +14. Here the requester is the later
    // field, unlike in CAnnexationRequestEvent.
    void GetSenderId(CObjectId& out) const override { out = CObjectId(3, GetU32(24)); }
};
class CPeaceReplyEvent : public CKVEvent28B {
public:
    using CKVEvent28B::CKVEvent28B;
    // The country at +24 is the last field of the 28-byte record and the only country that the
    // layout names.
    void GetSenderId(CObjectId& out) const override { out = CObjectId(3, GetU32(24)); }
};
class CWarSetupEvent : public CKVEvent42 {
public:
    using CKVEvent42::CKVEvent42;
    // Reads the first of the two countries, at +32; the one at +36 plays no part in the sender.
    void GetSenderId(CObjectId& out) const override { out = CObjectId(3, GetU32(32)); }
};

/** Chat text (type 0): +14 sending player, +18 addressee (-1 all), +22 u32, +26 u16 length n with
 *  the terminator, +28 the text; reports n + 32, allocates n + 34. */
class CKVTextEvent : public CKVEventBlock {
public:
    // Takes neither a type nor a receiver, unlike the constructors of the fixed classes. The size
    // follows the text: "hello" has n = 6 with its terminator, so the event reports 38 bytes and
    // its block is allocated with 40.
    CKVTextEvent(const char* text, uint32_t sendingPlayer, uint32_t addressee, uint32_t value);
    // The length is read from the block itself, so the field at +26 must already be valid when the
    // block is handed over; blockSize does not enter into GetDataSize.
    CKVTextEvent(uint8_t* block, uint16_t blockSize) : CKVEventBlock(block, blockSize) {}
    explicit CKVTextEvent(const CKVEvent& source) : CKVEventBlock(source) {}
    // Computed from the stored length on each call, so +26 must be written before anything asks
    // for the size, such as a copy. The text ends at 28 + n, and four more bytes are counted
    // behind it. The 16-bit result holds for n up to 65503.
    uint16_t GetDataSize() const override { return static_cast<uint16_t>(GetU16(26) + 32); }
    uint32_t GetSendingPlayer() const { return GetU32(14); }
    uint32_t GetAddressee() const { return GetU32(18); }
    uint32_t GetU32At22() const { return GetU32(22); }
    uint16_t GetTextLength() const { return GetU16(26); }
    // The field width is the stored n, not a constant as in the fixed text classes. Because n
    // counts the terminator, the visible text is at most n - 1 characters long.
    const char* GetTextAt28() const { return GetText(28, GetU16(26)); }
};

/** Peace offer (206, 224): +66 pair count n, +68 n pairs {u32, u32}; reports 8n + 78. */
class CPeaceOfferEvent : public CKVEvent76 {
public:
    /** n is the first list's count; a second list that is shorter gives zeros for its missing values. */
    CPeaceOfferEvent(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b, uint32_t value30,
                     uint32_t value34, const std::vector<uint32_t>& first, const std::vector<uint32_t>& second);
    using CKVEvent76::CKVEvent76;
    // Eight bytes for each pair on top of a fixed 78: two pairs give 94. The pairs occupy +68 to
    // +83 in that case, and ten counted bytes follow them. The cast to 16 bits keeps the sum
    // intact up to 8182 pairs.
    uint16_t GetDataSize() const override { return static_cast<uint16_t>(8 * GetU16(66) + 78); }
    uint16_t GetPairCount() const { return GetU16(66); }
    // Pairs are interleaved, not stored as two lists: pair 1 has its first value at +76 and its
    // second at +80. The index must be below GetPairCount; it is not checked.
    uint32_t GetPairFirst(int i) const { return GetU32(68 + 8 * i); }
    uint32_t GetPairSecond(int i) const { return GetU32(72 + 8 * i); }
};

/** Unit path (51): +20 u16, +22 province count n, +24 n u16 provinces; reports 2n + 28. */
class CUnitPathEvent : public CKVEvent26H {
public:
    // The type is not a parameter, since the class stands for one event type. The value comes in
    // as a byte although the field at +20 is a u16, so it ranges from 0 to 255. The count at +22
    // belongs to the list of provinces.
    CUnitPathEvent(const CObjectId& receiver, uint8_t value, const std::vector<uint16_t>& provinces);
    using CKVEvent26H::CKVEvent26H;
    // Two bytes for each province plus 28: three provinces give 34, with the list at +24 to +29
    // and four counted bytes behind it. An empty path reports 28. The 16-bit result holds for up
    // to 32753 provinces.
    uint16_t GetDataSize() const override { return static_cast<uint16_t>(2 * GetU16(22) + 28); }
    /** Paths come from the unit server, whatever the payload. */
    void GetSenderId(CObjectId& out) const override { out = CObjectId(2, 3); }
    uint16_t GetProvinceCount() const { return GetU16(22); }
    // Province i lies at 24 + 2i, so the third, i = 2, is at +28. Valid indexes run from 0 to
    // GetProvinceCount() - 1, and an empty path has none; the caller has to keep to that range.
    uint16_t GetProvince(int i) const { return GetU16(24 + 2 * i); }
};

/** Convoy path (244): laid out as the unit path. */
class CConvoyPathEvent : public CKVEvent26I {
public:
    // Takes the same arguments as the unit path constructor, but the classes share just the base
    // CKVEvent26H. This class does not override GetSenderId, so the fixed sender of unit paths
    // does not apply to convoys.
    CConvoyPathEvent(const CObjectId& receiver, uint8_t value, const std::vector<uint16_t>& provinces);
    using CKVEvent26I::CKVEvent26I;
    // The same formula as for the unit path, written out again because neither path class derives
    // from the other. A change to the list layout has to be made in both.
    uint16_t GetDataSize() const override { return static_cast<uint16_t>(2 * GetU16(22) + 28); }
    uint16_t GetProvinceCount() const { return GetU16(22); }
    uint16_t GetProvince(int i) const { return GetU16(24 + 2 * i); }
};

/** Country creation (161): +26 count n, +28 n u32; reports 4n + 34. */
class CCreateCountryEvent : public CKVEvent32D {
public:
    // The parameter names give the offsets: two u32 for +14 and +18, and four bytes for +22 to
    // +25. The array parameter is really a pointer, so the compiler does not check that four bytes
    // are supplied. The number of values is stored as a u16 at +26.
    CCreateCountryEvent(const CObjectId& receiver, uint32_t value14, uint32_t value18, const uint8_t bytes22[4],
                        const std::vector<uint32_t>& values);
    using CKVEvent32D::CKVEvent32D;
    // Four bytes for each value plus 34: three values give 46, with the list at +28 to +39 and six
    // counted bytes behind it. The 16-bit result holds for up to 16375 values.
    uint16_t GetDataSize() const override { return static_cast<uint16_t>(4 * GetU16(26) + 34); }
    uint16_t GetValueCount() const { return GetU16(26); }
    // Value i lies at 28 + 4i, so i = 2 is at +36. The index must stay below GetValueCount and is
    // not checked here.
    uint32_t GetValue(int i) const { return GetU32(28 + 4 * i); }
};

/** The classes that the catalogue describes by their first type: fixed sizes, or the counted
 *  sizes of 127 to 130 and 313, read from the catalogue. */
class CCatalogueEvent : public CKVEventBlock {
public:
    /** A block at the class's full data size (count 0 for a counted class). */
    CCatalogueEvent(uint16_t type, const CObjectId& receiver);
    /** A counted class's block with room for `count` entries and the count written (capped to what
     *  fits a block); a fixed class ignores the count. */
    CCatalogueEvent(uint16_t type, const CObjectId& receiver, uint32_t count);
    // Has no type parameter, unlike the two constructors above, because a block already carries
    // its type in the header. The block must therefore be filled in before it is handed over.
    CCatalogueEvent(uint8_t* block, uint16_t blockSize);
    // Not a constant as in the fixed classes: this one class serves many event types, so the size
    // depends on the type the event was built for and, for counted types, on the count in its
    // block.
    uint16_t GetDataSize() const override;

private:
    // Kept in the object beside the block, so it is not part of the transmitted data. It is
    // private, so derived classes such as CAllianceLeaderEvent have it set through the inherited
    // constructors and cannot change it.
    uint16_t classFirst;
};

/** `_CKVEVT_EXEC_ALLIANCE_LEADER_` (215) answers the country at +24 as its sender. */
class CAllianceLeaderEvent : public CCatalogueEvent {
public:
    using CCatalogueEvent::CCatalogueEvent;
    // Reads the offset directly because the catalogue class offers no named field accessors. Id
    // type 3 marks a country here, as in the diplomatic requests, so a country 5 at +24 gives the
    // sender (3, 5).
    void GetSenderId(CObjectId& out) const override { out = CObjectId(3, GetU32(24)); }
};

/** `_CKVEVT_SET_OPTIONS_` (313) from the host's option list: +14 count n, +16 one byte per entry. */
CKVEvent* CreateOptionsEvent(const CObjectId& receiver, const std::vector<uint8_t>& options);

/** Builds the event class of `type` over a block of blockSize bytes allocated with new[] (taken
 *  over); null for a type without a class (types that never travel, numbers above 519). */
CKVEvent* CreateEventOfClass(uint16_t type, uint8_t* block, uint16_t blockSize);
