// Posting a game message to the local player: every part of the game calls these, and the game
// screen, which owns the message table, its display settings and the pop-ups, takes each record
// through the sink it registers at start-up. Until then a post leaves a line in the history file.
// Nothing of it travels over the network.
#pragma once
#include <cstdint>

#include "core/EventReceiver.h"
#include "core/ObjectId.h"

class CGameMessages {
public:
    // The posting family. Split members leave their first argument out of the history line. A country
    // passed as an object (null for none) is taken by its id's index.
    static void PostSplit1(int32_t type, uint32_t country, const char* a1);
    static void PostSplit2(int32_t type, const CEventReceiver* country, const char* a1, const char* a2);
    static void PostSplit2WithIdTarget(int32_t type, const CEventReceiver* country, const char* a1, const char* a2,
                                       const CObjectId& object, int32_t sidebarPage = -1);
    static void PostSplit3(int32_t type, const CEventReceiver* country, const char* a1, const char* a2,
                           const char* a3);
    static void PostSplit3WithIdTarget(int32_t type, const CEventReceiver* country, const char* a1, const char* a2,
                                       const char* a3, const CObjectId& object, int32_t sidebarPage = -1);
    /** The target names the province the message leads to. */
    static void PostSplit3WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3,
                                     const CObjectId& target);
    static void PostSplit4WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3,
                                     const char* a4, const CObjectId& target);
    static void PostSplit5WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3,
                                     const char* a4, const char* a5, const CObjectId& target);
    static void Post1(int32_t type, uint32_t country, const char* a1);
    static void Post2(int32_t type, uint32_t country, const char* a1, const char* a2);
    static void Post3(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3);
    static void Post4(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3,
                      const char* a4);

    /** One post as the sink takes it: the pop-up's arguments and the history line's. */
    struct Record {
        int32_t type;
        uint32_t country;
        const char* const* boxArgs;
        int32_t boxCount;
        const char* const* logArgs;
        int32_t logCount;
        /** The province the message leads to, or -1. */
        int32_t province;
        /** Any other object it leads to. */
        CObjectId object;
        int32_t sidebarPage;
    };
    using Sink = void (*)(const Record& record);
    /** The game screen's; null until it registers. */
    static Sink sink;

    /** One test of the posting parts watches posts through this, before the settings decide. */
    struct Posted {
        int32_t type;
        uint32_t country;
        const char* const* args;
        int32_t count;
        int32_t province;
        CObjectId object;
    };
    using Watcher = void (*)(const Posted& post);
    static Watcher watcher;
};
