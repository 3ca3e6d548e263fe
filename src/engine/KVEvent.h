// Engine events: a typed message with a date stamp and a receiver address, delivered by Route.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "core/GameDate.h"

class CEventReceiver;
class CRegisteredReceiver;
class CDynamicReceiver;

/** Offsets of the 14-byte header that starts every event's data block (little-endian, packed). */
struct CEventData {
    static constexpr int kTypeOffset = 0;
    static constexpr int kStampOffset = 2;
    static constexpr int kReceiverOffset = 8;
    static constexpr int kHeaderSize = 14;
};

/** Handler results. */
inline constexpr int32_t kEventNotHandled = 0;
inline constexpr int32_t kEventDeleteReceiver = 1;
inline constexpr int32_t kEventConsumed = 3;

/** The system receiver: broadcast in the fixed order of Route. */
inline constexpr CObjectId kSystemReceiver = kSystemReceiverId;

/** Little-endian helpers over plain byte buffers (wire and saved forms). */
inline uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteLE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

class CKVEvent {
public:
    /** Takes the data block (not owned by the bare base); network off, local on. */
    CKVEvent(uint8_t* data, uint16_t blockSize);
    virtual ~CKVEvent();
    CKVEvent(const CKVEvent&) = delete;
    CKVEvent& operator=(const CKVEvent&) = delete;

    // Virtual operations, in slot order.
    virtual uint16_t GetDataSize() const;
    // No event kind decodes its type differently; final lets every caller read it in place.
    virtual uint16_t GetType() const final
    {
        return Fits(CEventData::kTypeOffset, 2) ? ReadLE16(data + CEventData::kTypeOffset) : 0;
    }
    virtual void GetSenderId(CObjectId& out) const;
    virtual int32_t DispatchToDynamic(CDynamicReceiver* receiver);
    virtual int32_t DispatchToReceiver(CEventReceiver* receiver);
    virtual int32_t DispatchToRegistered(CRegisteredReceiver* receiver);
    virtual int32_t Route();

    // Header.
    void SetType(uint16_t type) { SetU16(CEventData::kTypeOffset, type); }
    CGameDate GetStamp() const { return GetDate(CEventData::kStampOffset); }
    void SetStamp(const CGameDate& date) { SetDate(CEventData::kStampOffset, date); }
    CObjectId GetReceiver() const { return GetId(CEventData::kReceiverOffset); }
    void SetReceiver(const CObjectId& id) { SetId(CEventData::kReceiverOffset, id); }

    // Little-endian fields at offsets from the start of the data block. A field that does not
    // lie wholly inside the block reads as zero and is not written.
    uint8_t GetU8(int offset) const;
    uint16_t GetU16(int offset) const;
    uint32_t GetU32(int offset) const;
    int32_t GetI32(int offset) const { return static_cast<int32_t>(GetU32(offset)); }
    /** A non-finite value reads as 0. */
    float GetF32(int offset) const;
    CObjectId GetId(int offset) const;
    CGameDate GetDate(int offset) const;
    void SetU8(int offset, uint8_t value);
    void SetU16(int offset, uint16_t value);
    void SetU32(int offset, uint32_t value);
    void SetI32(int offset, int32_t value) { SetU32(offset, static_cast<uint32_t>(value)); }
    void SetF32(int offset, float value);
    void SetId(int offset, const CObjectId& id);
    void SetDate(int offset, const CGameDate& date);
    /** The zero-terminated text at offset (always terminated inside its field of `size` bytes). */
    const char* GetText(int offset, int size) const;
    /** Bounded copy of at most size - 1 bytes and a terminator. */
    void SetText(int offset, int size, const char* text);

    uint8_t* data;         // the data block: header and payload
    uint8_t network = 0;   // send a copy to the other players
    uint8_t local = 1;     // deliver on this machine
    uint8_t ownsData = 0;  // the classes free their block whatever this says
    /** The host's place for it in the hour (see HourStep): kHostMarkNone, kHostMarkStep (hostMark the
     *  hour's step the host carried it out at) or kHostMarkHour (an hour's date event; hostMark the
     *  number of step-marked messages of that hour that follow it). */
    uint8_t hostMarkKind = 0;
    uint32_t hostMark = 0;
    uint16_t blockSize;    // bytes allocated for the block; accessors stay inside it
    /** A holder's pointer to this event, nulled once the event is routed or freed, so that the
     *  holder never reaches a spent event. */
    CKVEvent** watcher = nullptr;
    void Unwatch()
    {
        if (watcher)
            *watcher = nullptr;
        watcher = nullptr;
    }

protected:
    bool Fits(int offset, int size) const { return offset >= 0 && size >= 0 && offset + size <= blockSize; }
};

/** Every event routed since start-up (the headless driver's summary). */
extern uint64_t RoutedEventCount;
/** Sees every event as routing starts; null none. The scenario tests record a game's events with it. */
extern void (*RouteObserver)(const CKVEvent& event);

/**
 * The screens' places in the system broadcast. Each owner (in-game menu, player's country, front end,
 * window manager) fills its entry at start-up; an empty entry answers 0, as an absent receiver does.
 */
struct CBroadcastScreens {
    int32_t (*inGameMenu)(CKVEvent*) = nullptr;      // an open in-game menu sees the event first
    int32_t (*humanCountry)(CKVEvent*) = nullptr;    // the winner event's only receiver
    int32_t (*frontEnd)(CKVEvent*) = nullptr;        // every broadcast outside a game
    int32_t (*windowManager)(CKVEvent*) = nullptr;   // before the countries, in a started game
    void (*tickLoop)() = nullptr;                    // each tick-loop event frees the pointer
};
extern CBroadcastScreens BroadcastScreens;
