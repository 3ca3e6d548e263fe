#include "engine/NetworkEvent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/CheatSwitches.h"
#include "core/Log.h"
#include "core/NewObjectCountries.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/forces/BrigadeRemoval.h"
#include "database/TechTeam.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "map/Construction.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

CNetworkTraffic NetworkTraffic;
plat::Mutex NetlogMutex;
uint32_t DroppedNetworkMessages = 0;
const char* (*ClientEventMessageFault)(uint16_t, const CObjectId&, uint32_t) = nullptr;

namespace {
// Data sizes above this do not fit the length word.
constexpr uint32_t kMaxDataSize = 65533;

uint32_t Padded(uint32_t length) { return (length + 3u) & ~3u; }
}  // namespace

CNetworkEvent::CNetworkEvent(const CKVEvent& event) : CKVEvent(nullptr, 0)
{
    uint32_t size = event.GetDataSize();
    if (size > kMaxDataSize)
        size = kMaxDataSize;
    uint32_t length = size + 2;
    bufferSize = Padded(length) + 4;
    buffer = new uint8_t[bufferSize]();
    WriteLE16(buffer, static_cast<uint16_t>(length));
    uint32_t copy = size < event.blockSize ? size : event.blockSize;
    if (copy)
        std::memcpy(buffer + 2, event.data, copy);
    data = buffer + 2;
    blockSize = static_cast<uint16_t>(bufferSize - 2 > 0xFFFF ? 0xFFFF : bufferSize - 2);
}

CNetworkEvent::CNetworkEvent(const uint8_t* message, uint32_t bytes) : CKVEvent(nullptr, 0), received(bytes)
{
    uint32_t length = (message && bytes >= 2) ? ReadLE16(message) : 0;
    bufferSize = Padded(length) < 4 ? 4 : Padded(length);
    buffer = new uint8_t[bufferSize]();
    uint32_t copy = bytes < bufferSize ? bytes : bufferSize;
    if (message && copy)
        std::memcpy(buffer, message, copy);
    if (bytes < 2)
        WriteLE16(buffer, 0);
    data = buffer + 2;
    // The block is what the length word claims, within what arrived.
    uint32_t usable = copy > 2 ? copy - 2 : 0;
    uint32_t claimed = length > 2 ? length - 2 : 0;
    blockSize = static_cast<uint16_t>(usable < claimed ? usable : claimed);
}

CNetworkEvent::~CNetworkEvent() { delete[] buffer; }

uint16_t CNetworkEvent::GetDataSize() const
{
    uint16_t length = GetLength();
    return length >= 2 ? static_cast<uint16_t>(length - 2) : 0;
}

int32_t CNetworkEvent::Route()
{
    if (DirectPlaySession && DirectPlaySession->isOpen) {
        if (onlyTo)
            DirectPlaySession->SendEventToNetworkTo(this, onlyTo);
        else if (NetworkInterface)
            NetworkInterface->SendEvent(this);
        else
            DirectPlaySession->SendEventToNetwork(this);
    }
    return 0;
}

bool WriteTrafficFile(const CNetworkTraffic& traffic)
{
    FILE* f = plat::OpenFile("traffic.csv", "wb");
    if (!f)
        return false;
    for (int type = 0; type < kEventTypeCount; ++type)
        std::fprintf(f, "%s;%d;%d\n", GetEventTypeName(type), static_cast<int>(traffic.bytesByType[type]),
                     static_cast<int>(traffic.messagesByType[type]));
    std::fclose(f);
    return true;
}

namespace {
void Count(const CNetworkEvent& event)
{
    uint32_t length = event.GetLength();
    NetworkTraffic.totalBytes += length;
    uint16_t type = event.GetType();
    if (type < kEventTypeCount) {
        NetworkTraffic.bytesByType[type] += length;
        NetworkTraffic.messagesByType[type] += 1;
    }
}
}  // namespace

namespace {
bool InRunningNetworkGame()
{
    return DirectPlaySession && DirectPlaySession->isOpen && GameSession && GameSession->gameStarted;
}

// An order to a game object that every machine carries out: to a country, a province, a leader or a
// unit, division or other numbered object. Requests to the host's servers, pings and session
// messages are not such orders.
bool IsOrderToGameObject(uint16_t type, const CObjectId& receiver)
{
    if (type >= kEventTypeCount || kEventCatalogue[type].net == EventNet::No)
        return false;
    // A scripted event's answer too: the machines must take the answers in one order.
    return receiver.kind == kKindCountry || receiver.kind == kKindProvince || receiver.kind == kKindLeader ||
           receiver.kind == kKindScriptedEvent || (receiver.kind >= kKindDynamicBase && receiver.kind < kKindUnregistered);
}

// A client's new alliance, and the brigade a client's division gives up, take the host's next id in
// place of the one the client drew, on every machine: the copy sent out carries it. The brigade's
// id was cleared at intake and is drawn only when the removal will make a brigade.
void TakeHostIds(CKVEvent& event)
{
    if (event.GetType() == _CKVEVT_REMOVE_BRIGADE_ && event.blockSize >= 28) {
        CCountry* country = event.GetReceiver().kind == kKindCountry ? GetCountry(event.GetReceiver().id) : nullptr;
        if (event.GetId(14).IsNull() && country && RemovalMakesBrigade(*country, event))
            event.SetId(14, NewDynamicId());
        return;
    }
    if (event.GetType() != _CKVEVT_CREATE_ALLIANCE_ || event.blockSize < 24)
        return;
    const CObjectId proposed = event.GetId(18);
    const CObjectId given = NewDynamicId();
    NoteHostIdInPlaceOf(proposed, given);
    event.SetId(18, given);
    LogDebug("new alliance of country %u takes the host's id %u:%u in place of %u:%u\n", event.GetU32(24),
             unsigned(given.kind), given.id, unsigned(proposed.kind), proposed.id);
}

// A client's message to every machine, taken by the host: the host carries it out where it stands
// in the host's own order and sends it to every client, its sender among them, which carry it out
// there too. The other clients also get the sender's own copy through the host's relay; they leave
// it (CreateEventFromNetwork) and take this one, with the host's ids and in the host's order.
class CEchoedToEveryone : public CKVEvent14 {
public:
    explicit CEchoedToEveryone(CKVEvent* inner) : CKVEvent14(0, CObjectId()), inner(inner) {}
    ~CEchoedToEveryone() override { delete inner; }
    int32_t Route() override
    {
        if (!inner)
            return 0;
        TakeHostIds(*inner);
        auto* form = new CNetworkEvent(*inner);
        MarkHostForm(*form);
        // Carried out here as what the host sends: every machine carries it out at this point.
        inner->hostMarkKind = form->hostMarkKind == kHostMarkStep ? kHostMarkStep : kHostMarkNone;
        Scheduler.AddOutgoing(form);
        const int32_t result = inner->Route();
        delete inner;
        inner = nullptr;
        return result;
    }

private:
    CKVEvent* inner;
};
}  // namespace

bool ClientLeavesBroadcastToHost(const CKVEvent& event)
{
    if (!event.network || !event.local || !InRunningNetworkGame() || DirectPlaySession->isHost)
        return false;
    return IsOrderToGameObject(event.GetType(), event.GetReceiver());
}

bool OutgoingMessageIsWhole(const CNetworkEvent& message, bool quiet)
{
    const uint16_t type = message.GetType();
    if (type >= kEventTypeCount)
        return true;
    uint32_t writes = CataloguedDataSize(type, message.data, message.blockSize);
    if (writes == 0)
        writes = kEventCatalogue[type].size;
    // The receivers take a block of exactly that size: a longer one would be dropped on arrival.
    const uint32_t size = message.GetDataSize();
    if (size == writes)
        return true;
    if (quiet)
        return false;
    LogDebug("\tERROR : network message refused: %s (type %u) holds %u bytes, its type writes %u\n",
             GetEventTypeName(type), static_cast<unsigned>(type), size, writes);
    return false;
}

void CDirectPlaySession::SendEventToNetwork(CNetworkEvent* event)
{
    if (!OutgoingMessageIsWhole(*event))
        return;
    plat::MutexLock lock(NetlogMutex);
    // The outcome is not examined: a lost message still counts.
    if (event->hostMarkKind == kHostMarkStep || event->hostMarkKind == kHostMarkHour)
        SendMarkedToAll(event->GetLength(), event->GetMessage(), event->hostMarkKind, event->hostMark);
    else
        SendToAll(event->GetLength(), event->GetMessage());
    Count(*event);
    if (NetworkTraffic.totalBytes > 1000000) {
        if (!NetworkTraffic.fileWritten)
            WriteTrafficFile(NetworkTraffic);
        NetworkTraffic.fileWritten = true;
    }
}

void CDirectPlaySession::SendEventToNetworkTo(CNetworkEvent* event, uint32_t player)
{
    if (!OutgoingMessageIsWhole(*event))
        return;
    plat::MutexLock lock(NetlogMutex);
    SendToPlayer(event->GetLength(), event->GetMessage(), player);
    Count(*event);
}

namespace {
// The first drops are logged one by one, then one line for every 256, so a flooding peer cannot
// fill the log.
void LogDrop(const char* why, uint32_t type, uint32_t length)
{
    ++DroppedNetworkMessages;
    if (DroppedNetworkMessages <= 16 || DroppedNetworkMessages % 256 == 0)
        LogDebug("\tWARNING : network message dropped (%s): type %u, length %u, %u dropped so far\n", why, type,
                 length, DroppedNetworkMessages);
}

bool Leads(const CNetworkSender& sender, uint32_t country)
{
    return sender.countryId >= 0 && country == static_cast<uint32_t>(sender.countryId);
}

// The country owning the run-time object registered under the id at `offset`: a unit's owner, the
// country holding a division, a construction's or convoy's country, the country whose production
// queue or research holds the order or project. False when nothing of those kinds has that id.
// On the host, a client's own id for a new object names the object under the host's id, and an
// object whose creation the host took but has not run yet belongs to the country it is made for.
bool FindObjectOwner(const CNetworkEvent& form, uint32_t offset, uint32_t& country)
{
    const CObjectId id = HostIdInPlaceOf(CObjectId(form.GetU16(offset), form.GetU32(offset + 2)));
    if (id.IsNull())
        return false;
    if (!FindDynamicObject(id) && CountryOfNewObject(id, country))
        return true;
    // Leaders live in the static registry: the owner is the country the leader serves.
    if (const CLeader* leader = FindLeaderById(id)) {
        if (!leader->GetCountry())
            return false;
        country = leader->GetCountry()->GetIndex();
        return true;
    }
    CDynamicReceiver* object = FindDynamicObject(id);
    if (!object)
        return false;
    if (const auto* unit = dynamic_cast<const CUnit*>(object)) {
        if (!unit->GetOwner())
            return false;
        country = unit->GetOwner()->GetIndex();
        return true;
    }
    if (const auto* division = dynamic_cast<const CDivision*>(object)) {
        country = division->GetOwnerIndex();
        return true;
    }
    if (const auto* construction = dynamic_cast<const CConstruction*>(object)) {
        country = construction->country;
        return true;
    }
    if (const auto* convoy = dynamic_cast<const CConvoy*>(object)) {
        if (!convoy->country)
            return false;
        country = convoy->country->GetIndex();
        return true;
    }
    auto* development = dynamic_cast<CDevelopment*>(object);
    auto* project = dynamic_cast<CTechProject*>(object);
    if (!development && !project)
        return false;
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        const CCountry* c = CountryTable[i];
        if (c && ((development && c->production_queue.Contains(development)) ||
                  (project && c->research_projects.Contains(project)))) {
            country = c->GetIndex();
            return true;
        }
    }
    return false;
}

bool LeadsOwnerOf(const CNetworkSender& sender, const CNetworkEvent& form, uint32_t offset)
{
    uint32_t country = 0;
    return FindObjectOwner(form, offset, country) && Leads(sender, country);
}

// The unit's owner, its controller, or whoever holds the owner's military control may order it.
bool MayOrderThisUnit(const CNetworkSender& sender, const CUnit* unit)
{
    if (!unit || sender.countryId < 0 || !unit->GetOwner())
        return false;
    const CCountry* owner = unit->GetOwner();
    const CCountry* controller = unit->GetController();
    if (Leads(sender, owner->GetIndex()) || (controller && Leads(sender, controller->GetIndex())))
        return true;
    return sender.countryId < kCountryTableSize && owner->military_control[sender.countryId] != 0;
}

bool MayOrderUnit(const CNetworkSender& sender, const CNetworkEvent& form, uint32_t offset)
{
    const CObjectId id(form.GetU16(offset), form.GetU32(offset + 2));
    return MayOrderThisUnit(sender, dynamic_cast<const CUnit*>(FindDynamicObject(id)));
}

// The addressed unit, or a division through its unit, or through its owner while it has none; a
// request to a server names its unit in the payload, at the offset, which must then be ordered too.
bool MayOrderAddressed(const CNetworkSender& sender, const CNetworkEvent& form, uint32_t offset)
{
    const CObjectId id(form.GetU16(8), form.GetU32(10));
    // A country receiver (a renamed country): its own player.
    if (id.kind == kKindCountry)
        return Leads(sender, id.id);
    CDynamicReceiver* object = id.IsNull() ? nullptr : FindDynamicObject(id);
    const auto* unit = dynamic_cast<const CUnit*>(object);
    if (unit && !MayOrderThisUnit(sender, unit))
        return false;
    if (!unit)
        if (const auto* division = dynamic_cast<const CDivision*>(object))
            return division->unit ? MayOrderThisUnit(sender, division->unit) : Leads(sender, division->GetOwnerIndex());
    const uint32_t blockBytes = form.GetLength() >= 2 ? form.GetLength() - 2 : 0;
    if (offset == 0 || offset + 6 > blockBytes)
        return unit != nullptr;
    const CObjectId named(form.GetU16(offset), form.GetU32(offset + 2));
    if (unit && (named.IsNull() || named == unit->GetId()))
        return true;
    return MayOrderUnit(sender, form, offset);
}

// The sender leads the country at the head of the alliance named at the offset.
bool LeadsAllianceLeader(const CNetworkSender& sender, const CNetworkEvent& form, uint32_t offset)
{
    const CAlliance* alliance = FindAlliance(CObjectId(form.GetU16(offset), form.GetU32(offset + 2)));
    return alliance && !alliance->members.IsEmpty() && Leads(sender, alliance->GetLeader());
}

// The country that acts in the form the message has.
bool SenderMayPost(const EventTypeInfo& info, const CNetworkEvent& form, const CNetworkSender& sender)
{
    if (info.sender == EventSender::Anyone)
        return true;
    if (sender.fromHost)
        return true;
    switch (info.sender) {
    case EventSender::Anyone:
        return true;
    case EventSender::Host:
        return false;
    case EventSender::Country:
        return Leads(sender, form.GetU32(info.senderOffset));
    case EventSender::Owner:
        return LeadsOwnerOf(sender, form, info.senderOffset);
    case EventSender::UnitOrder:
        return MayOrderUnit(sender, form, info.senderOffset);
    case EventSender::AddressedOrder:
        return MayOrderAddressed(sender, form, info.senderOffset);
    case EventSender::UnitPairOrder:
        return MayOrderUnit(sender, form, info.senderOffset) && MayOrderUnit(sender, form, info.senderOffset + 6u);
    case EventSender::Addressee:
        return form.GetU16(8) == kKindCountry && Leads(sender, form.GetU32(10));
    case EventSender::Diplomatic: {
        const uint32_t code = form.GetU32(14);
        const uint32_t answer = form.GetU32(18);
        const bool reply = (answer == 1 || answer == 2) && (code == 18 || code == 19 || code == 21);
        return Leads(sender, form.GetU32(reply ? 26 : 22));
    }
    case EventSender::AllianceJoin:
        // Flag 0: the joiner accepts an invitation; else the alliance's leader, named at +14, admits an asker.
        if (form.GetU8(28) == 0)
            return Leads(sender, form.GetU32(24));
        return Leads(sender, form.GetU32(14)) && LeadsAllianceLeader(sender, form, 18);
    case EventSender::UnitControl:
        // Handing a unit's control to another country names the unit and the receiver: its owner acts.
        return form.GetU8(24) == 0 ? LeadsOwnerOf(sender, form, 14) : Leads(sender, form.GetU32(20));
    case EventSender::AllianceLeader:
        return LeadsAllianceLeader(sender, form, info.senderOffset);
    case EventSender::EventRequest:
        return CObjectId(form.GetU16(8), form.GetU32(10)) == EventEngineAddress &&
               Leads(sender, form.GetU32(info.senderOffset));
    case EventSender::PlayerId:
        return sender.playerId != 0 && form.GetU32(info.senderOffset) == sender.playerId;
    case EventSender::PlayerSlot:
        return sender.slot >= 0 && form.GetU32(info.senderOffset) == static_cast<uint32_t>(sender.slot);
    }
    return false;
}

// A country of the set-up messages: none (-1), watching (-2) or one of the table.
bool SetUpCountryHolds(int32_t country)
{
    return country == -1 || country == -2 || (country >= 0 && uint32_t(country) <= kHighestCountryId);
}

// The announced game file: a plain path under "scenarios", terminated within its field.
bool AnnouncedNameHolds(const CNetworkEvent& form)
{
    char name[128];
    bool terminated = false;
    for (int i = 0; i < 128; ++i) {
        name[i] = static_cast<char>(form.GetU8(18 + i));
        if (name[i] == 0) {
            terminated = true;
            break;
        }
    }
    if (!terminated)
        return false;
    const size_t n = std::strlen(name);
    constexpr char kFolder[] = "scenarios\\";
    const size_t prefix = sizeof kFolder - 1;
    if (n <= prefix || strncasecmp(name, kFolder, prefix) != 0)
        return false;
    // Every part after the folder: not empty, not "." or "..", no drive, no other separator.
    size_t start = prefix;
    for (size_t i = prefix; i <= n; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (i < n && (c < 32 || c == '/' || c == ':'))
            return false;
        if (i == n || c == '\\') {
            const std::string part(name + start, i - start);
            if (part.empty() || part == "." || part == "..")
                return false;
            start = i + 1;
        }
    }
    return true;
}

// The set-up messages' fields no peer may bend: the countries and the announced file.
const char* SetUpMessageFault(uint16_t type, const CNetworkEvent& form)
{
    switch (type) {
    case APPMSG_COUNTRY:
        return SetUpCountryHolds(form.GetI32(18)) ? nullptr : "no such country";
    case _CKVEVT_FRONTEND_COUNTRY_CHANGE_:
        return form.GetU32(14) <= kHighestCountryId && form.GetU32(18) <= kHighestCountryId ? nullptr
                                                                                             : "no such country";
    case APPMSG_SCENARIO: return AnnouncedNameHolds(form) ? nullptr : "not a game file under scenarios";
    default: return nullptr;
    }
}

// The ids of a client's order to its own country that must name that country's own units,
// divisions, leaders or pool ministers: the handlers take what they are given, from any country.
// An entry allowed to be null names nothing (no leader, no killer).
struct COwnedIdAt {
    uint8_t offset;
    bool mayBeNull;
};

struct COwnedIds {
    COwnedIdAt at[3];
    uint8_t count;
};

COwnedIds OwnedIdsOf(uint16_t type)
{
    switch (type) {
    case _CKVEVT_REDEPLOY_UNIT_:
    case _CKVEVT_SEND_TO_CONVOYS_:
    case _CKVEVT_PROMOTE_LEADER_:
    case _CKVEVT_PRIO_UNIT_:
    case _CKVEVT_CAN_REINFORCE_UNIT_:
    case _CKVEVT_CAN_UPGRADE_UNIT_:
    case _CKVEVT_START_OFFENSIVE_:
    case _CKVEVT_DIV_UPGRADE_PATH_CHANGE_: return {{{14, false}}, 1};
    case _CKVEVT_TRANSFER_ONE_LEADER_: return {{{14, false}, {20, false}, {26, false}}, 3};
    case _CKVEVT_CREATE_ARMY_:
    case _CKVEVT_CREATE_AIR_:
    case _CKVEVT_CREATE_FLEET_: return {{{30, true}}, 1};
    case _CKVEVT_ADD_DIVISION_:
    case _CKVEVT_REMOVE_DIVISION_:
    case _CKVEVT_ADD_BRIGADE_: return {{{14, false}, {20, false}}, 2};
    case _CKVEVT_KILL_DIVISION_: return {{{14, false}}, 1};
    case _CKVEVT_REMOVE_BRIGADE_: return {{{20, false}}, 1};
    case _CKVEVT_REPLACE_LEADER_: return {{{14, false}, {20, true}}, 2};
    default: return {{}, 0};
    }
}

// The object at the offset is the country's to order: a unit its player may order (its own, one it
// controls, one whose owner gave it military control), a division of such a unit or of the country,
// a leader serving it.
bool CountryOrdersObjectAt(const CNetworkSender& sender, const CNetworkEvent& form, uint32_t at, uint32_t country)
{
    const CObjectId id = HostIdInPlaceOf(CObjectId(form.GetU16(at), form.GetU32(at + 2)));
    const CDynamicReceiver* object = FindDynamicObject(id);
    if (const auto* unit = dynamic_cast<const CUnit*>(object))
        return MayOrderThisUnit(sender, unit);
    if (const auto* division = dynamic_cast<const CDivision*>(object))
        if (division->unit && division->GetOwnerIndex() != country)
            return MayOrderThisUnit(sender, division->unit);
    uint32_t holder = 0;
    return FindObjectOwner(form, at, holder) && holder == country;
}

// Why a client's order to its own country (the addressee, whose player it is) may not run: an id
// naming another country's object, a new unit with an agent, a kill with a killer, a minister
// from outside the country's pool. Null when it may run.
const char* ForeignObjectInOrder(uint16_t type, const CNetworkEvent& form, const CNetworkSender& sender,
                                 uint32_t country)
{
    const COwnedIds owned = OwnedIdsOf(type);
    for (uint8_t i = 0; i < owned.count; ++i) {
        const uint32_t at = owned.at[i].offset;
        if (CObjectId(form.GetU16(at), form.GetU32(at + 2)).IsNull()) {
            if (owned.at[i].mayBeNull)
                continue;
            return "an order naming no object";
        }
        if (!CountryOrdersObjectAt(sender, form, at, country))
            return "an order naming another country's object";
    }
    switch (type) {
    case _CKVEVT_CREATE_ARMY_:
    case _CKVEVT_CREATE_AIR_:
    case _CKVEVT_CREATE_FLEET_:
        // A player's new unit starts empty: no agent rides with it.
        if (!CObjectId(form.GetU16(18), form.GetU32(20)).IsNull())
            return "a new unit with an agent";
        break;
    case _CKVEVT_KILL_DIVISION_: {
        // A player disbands a division: no killer, or the builder's mark of none (0, 3).
        const CObjectId killer(form.GetU16(20), form.GetU32(22));
        if (!killer.IsNull() && killer != CObjectId(0, 3))
            return "a disbanding with a killer";
        break;
    }
    case _CKVEVT_ACTIVATE_TEAM_: {
        // The computer's rule for the country's slots: an own team, or none, into an own slot.
        const CCountry* c = GetCountry(country);
        if (!c || !c->MayPutTeamInSlot(CObjectId(form.GetU16(14), form.GetU32(16)), form.GetU32(20)))
            return "a team or research slot not the country's";
        break;
    }
    case _CKVEVT_ENABLE_GODMODE_:
    case _CKVEVT_DISABLE_GODMODE_:
        // The console's cheat rule, with the host's switch: a client's own switch counts for nothing.
        if (!CheatsAllowed(true))
            return "a cheat the host does not allow";
        break;
    case _CKVEVT_CHANGE_MINISTER_: {
        // A personality for all posts may take any post the player chose for it.
        const CCountry* c = GetCountry(country);
        if (!c || !c->PoolServesPost(CObjectId(form.GetU16(18), form.GetU32(20)), form.GetU32(14)))
            return "a minister not in the country's pool for that post";
        break;
    }
    default: break;
    }
    return nullptr;
}

bool IsPlayersNewUnit(uint16_t type)
{
    return type == _CKVEVT_CREATE_ARMY_ || type == _CKVEVT_CREATE_AIR_ || type == _CKVEVT_CREATE_FLEET_;
}

// A client's new army, air group or fleet takes the host's id at intake, as a convoy does: later
// orders naming the client's id reach it under the host's.
void TakeHostUnitId(uint8_t* block, uint32_t size, uint32_t country)
{
    if (size < 30)
        return;
    const CObjectId proposed(ReadLE16(block + 24), ReadLE32(block + 26));
    const CObjectId given = NewDynamicId();
    // An id that names an object already is not the client's to lend: later orders keep naming that.
    if (!FindDynamicObject(proposed))
        NoteHostIdInPlaceOf(proposed, given);
    NoteCountryOfNewObject(given, country);
    WriteLE16(block + 24, given.kind);
    WriteLE32(block + 26, given.id);
    LogDebug("new unit of country %u takes the host's id %u:%u in place of %u:%u\n", country, unsigned(given.kind),
             given.id, unsigned(proposed.kind), proposed.id);
}

// A spend of the sender's own stock (the offensive's supplies and oil) is all a client may post
// of the stock changes: an amount that is finite and not positive, to the national stock.
bool IsOwnSpend(const CNetworkEvent& form)
{
    const uint32_t bits = form.GetU32(14);
    float amount = 0.0f;
    std::memcpy(&amount, &bits, sizeof amount);
    return std::isfinite(amount) && amount <= 0.0f && form.GetI32(18) < 1;
}
}  // namespace

namespace {
void ClearIdAt(uint8_t* block, uint32_t size, uint32_t offset)
{
    if (offset + 6 <= size)
        std::memset(block + offset, 0, 6);
}

void ClearIdOfNoObjectAt(uint8_t* block, uint32_t size, uint32_t offset)
{
    if (offset + 6 <= size && !FindDynamicObject(CObjectId(ReadLE16(block + offset), ReadLE32(block + offset + 2))))
        ClearIdAt(block, size, offset);
}

// The order's, the project's and the pooled division's ids; a delivery's division and unit when
// they name no object yet (new ones; a brigade names the division it joins).
void ClearNewObjectIds(uint16_t type, uint8_t* block, uint32_t size)
{
    switch (type) {
    case _CKVEVT_START_DEVELOPMENT_: ClearIdAt(block, size, 20); break;
    case _CKVEVT_START_PROJECT_: ClearIdAt(block, size, 26); break;
    case _CKVEVT_DEPLOY_TO_POOL_: ClearIdAt(block, size, 26); break;
    case _CKVEVT_DEPLOY_DEVELOPMENT_:
        ClearIdOfNoObjectAt(block, size, 26);
        ClearIdOfNoObjectAt(block, size, 32);
        break;
    default: break;
    }
}

bool ConvoyEndsAndCountriesHold(const uint8_t* block)
{
    for (const uint32_t at : {28u, 32u}) {
        const uint32_t province = ReadLE32(block + at);
        if (province > uint32_t(INT32_MAX) || !IsProvinceIdInMap(static_cast<int32_t>(province)))
            return false;
    }
    return ReadLE32(block + 38) <= kHighestCountryId && ReadLE32(block + 42) <= kHighestCountryId;
}

// A client's new convoy takes the host's id here, at intake, where the host takes the client's
// messages in the order they came: its path request and every later request naming the client's
// id reach the convoy under the host's, even before the creation has run. A convoy the country's
// handler would refuse (an end off the map, a country past the table) takes no id and is not made.
void TakeHostConvoyId(uint8_t* block, uint32_t size, uint32_t country)
{
    if (size < 46)
        return;
    const CObjectId proposed(ReadLE16(block + 14), ReadLE32(block + 16));
    if (!ConvoyEndsAndCountriesHold(block)) {
        ClearIdAt(block, size, 14);
        return;
    }
    const CObjectId given = NewDynamicId();
    NoteHostIdInPlaceOf(proposed, given);
    NoteCountryOfNewObject(given, country);
    WriteLE16(block + 14, given.kind);
    WriteLE32(block + 16, given.id);
    LogDebug("new convoy of country %u takes the host's id %u:%u in place of %u:%u\n", country,
             unsigned(given.kind), given.id, unsigned(proposed.kind), proposed.id);
}

// A client's message naming, at the offset where its sender is checked, an object the client
// proposed an id for: the host's id in its place.
void NameObjectsByHostIds(uint8_t* block, uint32_t size, uint32_t offset)
{
    if (offset + 6 > size)
        return;
    const CObjectId named(ReadLE16(block + offset), ReadLE32(block + offset + 2));
    const CObjectId given = HostIdInPlaceOf(named);
    if (given == named)
        return;
    WriteLE16(block + offset, given.kind);
    WriteLE32(block + offset + 2, given.id);
}

// On a client, another client's message that the host decides or carries out first: an order to a
// game object comes back from the host in the host's order, and a request only the host's servers
// take. The host relays the sender's own copy to every machine; it is left without a word.
bool HostSendsItInstead(uint16_t type, const CObjectId& receiver, const CNetworkSender& sender)
{
    if (sender.fromHost || !InRunningNetworkGame() || DirectPlaySession->isHost)
        return false;
    return IsOrderToGameObject(type, receiver) ||
           (receiver.kind == kKindGameServer && receiver != EventEngineAddress);
}
}  // namespace

uint32_t DecidingServer(uint16_t type)
{
    switch (type) {
    case _CKVEVT_ADD_ESCORTS_:
    case _CKVEVT_ADD_TRANSPORTS_:
    case _CKVEVT_REM_ESCORTS_:
    case _CKVEVT_REM_TRANSPORTS_:
    case _CKVEVT_CONVOY_SET_START_:
    case _CKVEVT_CONVOY_SET_END_:
    case _CKVEVT_CONVOY_ADD_WAYPOINT_:
    case _CKVEVT_CONVOY_REM_WAYPOINT_:
    case _CKVEVT_CONVOY_TOGGLE_OIL_:
    case _CKVEVT_CONVOY_TOGGLE_METAL_:
    case _CKVEVT_CONVOY_TOGGLE_RARE_MATERIALS_:
    case _CKVEVT_CONVOY_TOGGLE_ENERGY_:
    case _CKVEVT_CONVOY_TOGGLE_SUPPLIES_:
    case _CKVEVT_CONVOY_CANCEL_: return kGameServerOwnId.id;
    case _CKVEVT_UNIT_PATROL_:
    case _CKVEVT_SET_UNIT_CONTROL_:
    case _CKVEVT_LOAD_ON_SHIP_:
    case _CKVEVT_LOAD_PARATROOPER_:
    case _CKVEVT_UNLOAD_PARATROOPER_: return kUnitServerId.id;
    case _CKVEVT_START_DEVELOPMENT_:
    case _CKVEVT_DEPLOY_DEVELOPMENT_:
    case _CKVEVT_DEPLOY_TO_POOL_:
    case _CKVEVT_CANCEL_DEVELOPMENT_:
    case _CKVEVT_PRIO_DEVELOPMENT_:
    case _CKVEVT_UPDATE_DEVELOPMENT_:
    case _CKVEVT_PRIO_PROJECT_:
    case _CKVEVT_START_PROJECT_:
    case _CKVEVT_CANCEL_PROJECT_:
    case _CKVEVT_PRIO_CONVOY_: return kCountryServerId.id;
    case _CKVEVT_DIPLOMATIC_EVENT_:
    case _CKVEVT_GET_TECH_: return kDiplomacyServerId.id;
    default:
        // The espionage requests; 460, the intelligence date, is a result only.
        if (type >= 450 && type <= 463 && type != 460)
            return kGameWindowsServerId.id;
        return 0;
    }
}

namespace {
CKVEvent* TakeFromNetwork(const CNetworkEvent& form, const CNetworkSender& sender, const char*& refusal);
}  // namespace

CKVEvent* CreateEventFromNetwork(const CNetworkEvent& form, const CNetworkSender& sender, const char** refusal)
{
    plat::MutexLock lock(NetlogMutex);
    const char* why = nullptr;
    CKVEvent* event = TakeFromNetwork(form, sender, why);
    if (refusal)
        *refusal = why;
    return event;
}

namespace {
CKVEvent* TakeFromNetwork(const CNetworkEvent& form, const CNetworkSender& sender, const char*& refusal)
{
    uint32_t length = form.GetLength();
    uint32_t type = form.GetType();
    if (length < 16 || (form.ReceivedSize() && length > form.ReceivedSize())) {
        LogDrop("bad length", type, length);
        return nullptr;
    }
    if (type >= static_cast<uint32_t>(kEventTypeCount) || kEventCatalogue[type].net == EventNet::No) {
        LogDrop("no network support", type, length);
        return nullptr;
    }
    const EventTypeInfo& info = kEventCatalogue[type];
    uint32_t blockBytes = length - 2;
    const uint8_t* block = form.data;
    uint32_t expected = CataloguedDataSize(static_cast<uint16_t>(type), block, blockBytes);
    if (expected == 0 || expected != blockBytes) {
        LogDrop("wrong size", type, length);
        return nullptr;
    }
    if (HostSendsItInstead(static_cast<uint16_t>(type), CObjectId(form.GetU16(8), form.GetU32(10)), sender))
        return nullptr;
    if (type == APPMSG_CHATSTRING) {
        // A chat line: its text ends within the chat entry's 256 characters; a client's is for a
        // player of the session or for everyone (-1).
        const uint32_t n = form.GetU16(26);
        const uint32_t recipient = form.GetU32(18);
        if (n == 0 || n > kChatTextLimit + 1) {
            LogDrop("chat text without end", type, length);
            return nullptr;
        }
        if (!sender.fromHost && recipient != 0xFFFFFFFFu && recipient >= static_cast<uint32_t>(kSessionPlayerSlots)) {
            LogDrop("chat for no player", type, length);
            return nullptr;
        }
    }
    if (!SenderMayPost(info, form, sender)) {
        LogDrop("sender may not send it", type, length);
        return nullptr;
    }
    if (const char* why = SetUpMessageFault(static_cast<uint16_t>(type), form)) {
        LogDrop(why, type, length);
        if (type == APPMSG_COUNTRY)
            refusal = why;
        return nullptr;
    }
    // A client's message to every machine that the host carries out first and then sends to every
    // client: the new objects it makes take the host's ids there.
    const bool echoed = !sender.fromHost && sender.playerId != 0 && InRunningNetworkGame() &&
                        DirectPlaySession->isHost &&
                        IsOrderToGameObject(static_cast<uint16_t>(type), CObjectId(form.GetU16(8), form.GetU32(10)));
    if (!sender.fromHost && info.sender == EventSender::Addressee) {
        if (const char* why = ForeignObjectInOrder(static_cast<uint16_t>(type), form, sender, form.GetU32(10))) {
            LogDrop(why, type, length);
            return nullptr;
        }
        if (IsPlayersNewUnit(static_cast<uint16_t>(type)) && !echoed) {
            LogDrop("a new unit's id is the host's to give", type, length);
            return nullptr;
        }
    }
    // A client asks the event engine only for a decision of its own country, and answers only an
    // offer waiting on its country; the host's handlers would otherwise fire for anyone.
    if (!sender.fromHost && IsHost() &&
        ((type == _CKVEVT_EXECUTE_EVENT_ && CObjectId(form.GetU16(8), form.GetU32(10)) == EventEngineAddress) ||
         type == _CKVEVT_SET_EVENTSELECTION_)) {
        const char* why = ClientEventMessageFault
                              ? ClientEventMessageFault(static_cast<uint16_t>(type),
                                                        CObjectId(form.GetU16(14), form.GetU32(16)), form.GetU32(22))
                              : "no events to check it against";
        if (why) {
            LogDrop(why, type, length);
            return nullptr;
        }
    }
    if (!sender.fromHost) {
        // A request and its result share the number: from a client only the request, to its server.
        const uint32_t server = DecidingServer(static_cast<uint16_t>(type));
        const CObjectId receiver(form.GetU16(8), form.GetU32(10));
        if (server && (receiver.kind != kKindGameServer || (receiver.id != server && receiver != kAllSubServersId))) {
            LogDrop("a result only the host may send", type, length);
            return nullptr;
        }
        if ((type == _CKVEVT_SUPPLIES_ || type == _CKVEVT_OIL_) && !IsOwnSpend(form)) {
            LogDrop("a client may only spend its own stock", type, length);
            return nullptr;
        }
    }
    uint8_t* copy = new uint8_t[blockBytes];
    std::memcpy(copy, block, blockBytes);
    if (info.textEnd == kTextEndsWithBlock) {
        // Chat text: its length at +26 counts the terminator, the text starts at +28.
        uint32_t n = ReadLE16(copy + 26);
        if (n > 0)
            copy[28 + n - 1] = 0;
    }
    else if (info.textEnd && info.textEnd <= blockBytes)
        copy[info.textEnd - 1] = 0;
    // Only the host speaks for the host.
    if (type == APPMSG_COUNTRY && !sender.fromHost)
        copy[22] = 0;
    // Policy requests: only a request made on the host may force a slider the rules refuse.
    if (type == _CKVEVT_REQ_CHANGE_POLICY_ && !sender.fromHost && blockBytes > 26)
        copy[26] = 0;
    // The ids of new objects a client's request names are the host's to give: cleared here, drawn
    // by the host's country server after its checks.
    if (!sender.fromHost) {
        ClearNewObjectIds(static_cast<uint16_t>(type), copy, blockBytes);
        if (echoed && type == _CKVEVT_REMOVE_BRIGADE_)
            ClearIdAt(copy, blockBytes, 14);
        if (echoed && type == _CKVEVT_CREATE_CONVOY_)
            TakeHostConvoyId(copy, blockBytes, form.GetU32(10));
        if (echoed && IsPlayersNewUnit(static_cast<uint16_t>(type)))
            TakeHostUnitId(copy, blockBytes, form.GetU32(10));
        if (info.sender == EventSender::Owner)
            NameObjectsByHostIds(copy, blockBytes, info.senderOffset);
        if (info.sender == EventSender::Addressee) {
            const COwnedIds owned = OwnedIdsOf(static_cast<uint16_t>(type));
            for (uint8_t i = 0; i < owned.count; ++i)
                NameObjectsByHostIds(copy, blockBytes, owned.at[i].offset);
        }
    }
    CKVEvent* event = CreateEventOfClass(static_cast<uint16_t>(type), copy, static_cast<uint16_t>(blockBytes));
    if (!event) {
        delete[] copy;
        LogDrop("no class", type, length);
        return nullptr;
    }
    event->network = 0;
    event->local = 1;
    event->ownsData = 1;
    // A client's message to every machine, not a request to the host's servers: the client waits for
    // it to come back (ClientLeavesBroadcastToHost).
    if (echoed)
        return new CEchoedToEveryone(event);
    return event;
}
}  // namespace
