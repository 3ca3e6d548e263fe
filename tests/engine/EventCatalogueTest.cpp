/*
 * The tests check two things that must agree across machines: the table of event types, indexed by
 * type number, and the byte blocks built by the event classes. Table checks cover totals, sample
 * rows, name lookup and the rule for who may send a type. Class checks build events and compare
 * their sizes, field offsets and sender ids with fixed numbers. A change to a layout or a table
 * row therefore has to be matched here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"

TEST(EventCatalogue, CountsOfTheTable)
{
    int named = 0, travel = 0, recv = 0, local = 0;
    std::set<int> classes;
    for (int t = 0; t < kEventTypeCount; ++t) {
        const EventTypeInfo& info = kEventCatalogue[t];
        // Each comparison adds 0 or 1. The travel count includes the rows marked Recv, so travel
        // and local together cover the table: 498 + 22 = 520.
        named += info.name != nullptr;
        travel += info.net != EventNet::No;
        recv += info.net == EventNet::Recv;
        local += info.net == EventNet::No;
        if (info.net != EventNet::No)
            classes.insert(info.classFirst);
        // A class is identified by its lowest type, so a row points to itself or back, as type 26
        // points to 24.
        EXPECT_LE(info.classFirst, t);
    }
    // Named and travelling types both come to 498 but are different sets: type 4 has a name and
    // stays local, while 208 has none and travels.
    EXPECT_EQ(named, 520 - 22);
    EXPECT_EQ(travel, 498);
    EXPECT_EQ(recv, 40);
    // The AI tick (172), the kill (173) and the resource tick (180) stay on their machine.
    EXPECT_EQ(local, 22);
    // 176 classes that travel, and 321 keeps the 22-byte layout of its builder as a class of its own.
    EXPECT_EQ(classes.size(), 177u);
}

TEST(EventCatalogue, SampleRows)
{
    // A null name or record means the table must hold null there too.
    struct Row {
        int type;
        const char* name;
        int size;
        EventNet net;
        int classFirst;
        const char* record;
    } rows[] = {
        {0, "APPMSG_CHATSTRING", 32, EventNet::Yes, 0, "CKVTextEvent"},
        {4, "APPMSG_NETSPEECH", 24, EventNet::No, 4, nullptr},
        {5, "APPSET_VICTORY", 18, EventNet::Recv, 5, nullptr},
        {26, "_CKVEVT_TIMER_YEAR_", 20, EventNet::Yes, 24, nullptr},
        {28, "_CKVEVT_TICK_ANIMATIONS_", 18, EventNet::No, 28, nullptr},
        {51, "_CKVEVT_UNITMOVEPATH_", 28, EventNet::Yes, 51, "CKVEvent26H"},
        {137, "_CKVEVT_DIPLOMATIC_EVENT_", 232, EventNet::Yes, 137, "CKVEvent232"},
        {173, "_CKVEVT_KILL_", 24, EventNet::No, 173, "CKVEvent24"},
        {208, nullptr, 26, EventNet::Yes, 21, "CKVEvent26"},
        {305, "_CKVEVT_TIMER_DATE_", 22, EventNet::Yes, 23, nullptr},
        {309, "_CKVEVT_PACKET_", 2070, EventNet::Yes, 309, nullptr},
        {412, "_CKVEVT_TASK_EFFICIENCY_", 22, EventNet::Yes, 278, nullptr},
        {450, nullptr, 26, EventNet::Yes, 21, "CKVEvent26"},
        {518, "_CKVEVT_DIG_IN_DAILY_INCREASE_", 18, EventNet::Yes, 99, "CKVEvent18E"},
        {519, "_CKVEVT_SET_TRANSPORT_FIELDS_", 30, EventNet::Yes, 519, "CKVEvent30D"},
    };
    for (const Row& r : rows) {
        const EventTypeInfo& info = kEventCatalogue[r.type];
        // Adds the type number to any failure message from this pass.
        SCOPED_TRACE(r.type);
        if (r.name)
            EXPECT_STREQ(info.name, r.name);
        else
            EXPECT_EQ(info.name, nullptr);
        EXPECT_EQ(info.size, r.size);
        EXPECT_EQ(info.net, r.net);
        EXPECT_EQ(info.classFirst, r.classFirst);
        if (r.record)
            EXPECT_STREQ(info.record, r.record);
        else
            EXPECT_EQ(info.record, nullptr);
    }
    // Ties the constants to the table positions checked above; a shifted enum would pick the wrong
    // rows.
    EXPECT_EQ(_CKVEVT_KILL_, 173);
    EXPECT_EQ(_CKVEVT_DIG_IN_DAILY_INCREASE_, 518);
    EXPECT_EQ(_CKVEVT_SET_TRANSPORT_FIELDS_, 519);
}

TEST(EventCatalogue, TypeNames)
{
    EXPECT_STREQ(GetEventTypeName(0), "APPMSG_CHATSTRING");
    EXPECT_STREQ(GetEventTypeName(518), "_CKVEVT_DIG_IN_DAILY_INCREASE_");
    EXPECT_STREQ(GetEventTypeName(519), "_CKVEVT_SET_TRANSPORT_FIELDS_");
    // 519 is the last type, so 520 and -1 test both ends of the range. A type inside the range
    // without a name, such as 208, gets the same fallback text.
    EXPECT_STREQ(GetEventTypeName(520), "Uknown event 520");
    EXPECT_STREQ(GetEventTypeName(-1), "Uknown event -1");
    const char* first = GetEventTypeName(208);
    EXPECT_STREQ(first, "Uknown event 208");
    const char* second = GetEventTypeName(216);
    // Compares the pointers, not the text. The second call overwrites the first result, so a
    // caller that needs both has to copy one before asking again.
    EXPECT_EQ(first, second);  // one shared buffer
    EXPECT_STREQ(first, "Uknown event 216");
}

TEST(EventClasses, SizesOfTheCountedAndFixedClasses)
{
    CKVTextEvent chat("hello", 1, 0xFFFFFFFFu, 0);
    // The size grows with the text: 5 characters give 38 bytes of data, and the block size is 2
    // more.
    EXPECT_EQ(chat.GetDataSize(), 5 + 33);
    EXPECT_EQ(chat.blockSize, 5 + 35);
    EXPECT_STREQ(chat.GetTextAt28(), "hello");
    EXPECT_EQ(chat.GetReceiver(), kSystemReceiverId);

    CPeaceOfferEvent peace(206, CObjectId(2, 9), CObjectId(), CObjectId(), 0, 0, {}, {});
    // Both lists are empty, so this is the size without entries.
    EXPECT_EQ(peace.GetDataSize(), 78);
    CUnitPathEvent one(CObjectId(4712, 1), 2, {17});
    // Each province takes 2 bytes on top of 28: one gives 30, three give 34.
    EXPECT_EQ(one.GetDataSize(), 30);
    CUnitPathEvent three(CObjectId(4712, 1), 2, {17, 18, 19});
    EXPECT_EQ(three.GetDataSize(), 34);
    EXPECT_EQ(three.GetProvince(2), 19);
    CObjectId sender;
    three.GetSenderId(sender);
    EXPECT_EQ(sender, CObjectId(2, 3));

    CKVEvent* options = CreateOptionsEvent(CObjectId(3, 1), {});
    EXPECT_EQ(options->GetDataSize(), 20);
    // The caller owns the event that the function returns.
    delete options;

    CKVEvent24 kill(_CKVEVT_KILL_, CObjectId(4712, 5));
    CKVEvent24B convoy(235, CObjectId(4712, 5));
    // Different classes, same size: the size alone does not tell which layout a block has.
    EXPECT_EQ(kill.GetDataSize(), convoy.GetDataSize());
}

TEST(EventClasses, SenderOverridesAndFieldOffsets)
{
    // This class takes its sender from the country at offset 24, so 42 becomes (3, 42). The plain
    // event below holds the same field but reports an empty id.
    CAllianceRequestEvent request(197, CObjectId(2, 9));
    request.SetCountryAt24(42);
    CObjectId sender;
    request.GetSenderId(sender);
    EXPECT_EQ(sender, CObjectId(3, 42));
    CKVEvent30 plain(212, CObjectId(2, 9));
    plain.SetCountryAt24(42);
    // The variable still holds (3, 42) from the request, so the check below also proves that the
    // call overwrites it.
    plain.GetSenderId(sender);
    EXPECT_EQ(sender, CObjectId());

    // Little-endian, packed, offsets from the start of the block.
    CKVEvent42C deploy(316, CObjectId(3, 7), CObjectId(1, 2), CObjectId(3, 4), CObjectId(5, 6), CObjectId(7, 8), 99);
    // The last two ids are stored in the reverse of their argument order. Each takes 6 bytes, so
    // they fill 26 to 31 and 32 to 37, and the number 99 follows at 38.
    EXPECT_EQ(deploy.GetIdAt32(), CObjectId(5, 6));
    EXPECT_EQ(deploy.GetIdAt26(), CObjectId(7, 8));
    // Type 316 is 0x13C, stored as 3C 01. The id (3, 7) starts at offset 8 as two bytes and then
    // four, which ends the header at 14.
    const uint8_t header[14] = {0x3C, 0x01, 0, 0, 0, 0, 0, 0, 3, 0, 7, 0, 0, 0};
    EXPECT_EQ(std::memcmp(deploy.data, header, 14), 0);
    const uint8_t at38[4] = {99, 0, 0, 0};
    EXPECT_EQ(std::memcmp(deploy.data + 38, at38, 4), 0);

    CKVEvent122 item(315, CObjectId(3, 1), CObjectId(), CObjectId(), 1, 2, 3,
                     "a name much longer than sixty-three characters, which the event has to cut short", 4, 5, 6,
                     7, 8, 9, 10);
    // The text starts at 34 and keeps 63 characters, so its terminating zero falls at 34 + 63 =
    // 97.
    EXPECT_EQ(std::strlen(item.GetTextAt34()), 63u);
    EXPECT_EQ(item.data[97], 0);
    EXPECT_EQ(item.GetU32At118(), 7u);

    // Fields outside the block read as zero and are not written.
    CKVEvent14 bare(1, CObjectId(3, 1));
    // Four bytes from offset 12 would reach 16, past the 14-byte header, so the write is dropped
    // as a whole.
    bare.SetU32(12, 0xFFFFFFFFu);
    EXPECT_EQ(bare.GetU32(12), 0u);
}

TEST(EventCatalogue, ProvinceAndBattleResultsComeOnlyFromTheHost)
{
    // Battles, damage, control, manpower, revolt risk, capitals and weather patterns are decided
    // by the host; a client's copy of any of them is refused at intake.
    for (int type : {29, 30, 41, 124, 139, 268, 272, 275, 276, 437, 438, 439, 440})
        EXPECT_EQ(kEventCatalogue[type].sender, EventSender::Host) << type;
    // A chat line names its sender's slot, which must be the sending player's.
    EXPECT_EQ(kEventCatalogue[0].sender, EventSender::PlayerSlot);
    // The slot is the first field after the 14-byte header. If the chat layout moves it, this
    // offset must move too.
    EXPECT_EQ(kEventCatalogue[0].senderOffset, 14);
}

TEST(EventCatalogue, FlagChangesComeOnlyFromTheHost)
{
    // Setting and adding to a named flag follow commands the host has executed.
    for (int type : {398, 399})
        EXPECT_EQ(kEventCatalogue[type].sender, EventSender::Host) << type;
}

TEST(EventCatalogue, ATechnologyIsRemovedOnlyByTheHostOrTheCountrysPlayer)
{
    // The rule here is Addressee, not Host, so the country's own player may send it as well.
    EXPECT_EQ(kEventCatalogue[_CKVEVT_REMOVE_TECH_].sender, EventSender::Addressee);
    EXPECT_EQ(kEventCatalogue[_CKVEVT_REMOVE_TECH_].size, 18);
}

TEST(EventCatalogue, AnAIFileSwitchComesOnlyFromTheHost)
{
    // A client's switch would load a file of its choosing into a country everywhere.
    EXPECT_EQ(kEventCatalogue[_CKVEVT_AI_FILE_SWITCH_].sender, EventSender::Host);
    // The row is found through the constant, so the check follows the type if its number changes.
    EXPECT_EQ(kEventCatalogue[_CKVEVT_AI_FILE_SWITCH_].size, 82);
}
