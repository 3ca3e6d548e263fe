// The game messages of the local player: numbered messages with their texts and an object to show.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ObjectId.h"

class CCountry;

struct CGameMessage {
    int32_t number = 0;
    uint32_t country = 0;
    std::vector<std::string> texts;
    CObjectId target;
};

class CGameMessages {
public:
    static void PostSplit2(int32_t number, CCountry* country, const char* a, const char* b);
    static void PostSplit2WithIdTarget(int32_t number, CCountry* country, const char* a, const char* b,
                                       const CObjectId& target);
    static void PostSplit3(int32_t number, CCountry* country, const char* a1, const char* a2, const char* a3);
    static void PostSplit3WithIdTarget(int32_t number, CCountry* country, const char* a1, const char* a2,
                                       const char* a3, const CObjectId& target);
    static void PostSplit3WithTarget(int32_t number, uint32_t country, const char* a1, const char* a2, const char* a3,
                                     const CObjectId& target);
    static void PostSplit4WithTarget(int32_t number, uint32_t country, const char* a1, const char* a2, const char* a3,
                                     const char* a4, const CObjectId& target);
    static void PostSplit5WithTarget(int32_t number, uint32_t country, const char* a1, const char* a2, const char* a3,
                                     const char* a4, const char* a5, const CObjectId& target);
    // The espionage results' messages: texts only, the acting country's id as the country
    static void Post1(int32_t number, uint32_t country, const char* a1);
    static void Post2(int32_t number, uint32_t country, const char* a1, const char* a2);
    static void Post3(int32_t number, uint32_t country, const char* a1, const char* a2, const char* a3);
    static void Post4(int32_t number, uint32_t country, const char* a1, const char* a2, const char* a3,
                      const char* a4);

    /** The messages posted so far, oldest first; the oldest go beyond kHistoryLimit. */
    static std::vector<CGameMessage> History;
    static constexpr size_t kHistoryLimit = 500;

    /** Each message type's display row: byte 0 a box, 1 shown, 5 pauses the game. */
    static constexpr int32_t kMessageTypeCount = 251;
    static uint8_t DisplayFlags[kMessageTypeCount][6];
    /** False for a type outside the table. */
    static bool PausesGame(int32_t type)
    {
        return type >= 0 && type < kMessageTypeCount && DisplayFlags[type][5] != 0;
    }

private:
    static void Post(CGameMessage message);
};
