/*
 * Each public posting member arranges its text arguments into two lists, one for the pop-up and
 * one for the history line, and hands them to Post. Members given a target first run it through
 * SplitTarget, so a record carries either a province number or another object. Post tells the
 * watcher, then passes the full record to the sink, or has LogUnshown write it out when no sink is
 * set. The argument arrays live only for the duration of that call.
 */
#include "engine/GameMessages.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "core/Log.h"

// One slot each: assigning a new function replaces the previous one, and null means nobody is
// listening.
CGameMessages::Sink CGameMessages::sink = nullptr;
CGameMessages::Watcher CGameMessages::watcher = nullptr;

namespace {

constexpr int32_t kTypeTheySankNaval = 167;
constexpr int32_t kTypeTheySankLand = 169;
constexpr int32_t kTypeTheySankAir = 171;

// A province target gives the province to go to; any other object stays the object.
void SplitTarget(const CObjectId& target, int32_t* province, CObjectId* object)
{
    *province = -1;
    *object = kNullId;
    // A province target with id 42 gives province 42 and kNullId; a target of another kind gives
    // -1 and the target itself.
    if (target.kind == kKindProvince)
        *province = static_cast<int32_t>(target.id);
    else
        *object = target;
}

// With no screen to take it, the post's number and every argument go to the history file.
void LogUnshown(const CGameMessages::Record& record)
{
    std::string line;
    for (int32_t i = 0; i < record.boxCount; ++i) {
        if (i)
            line += "; ";
        // A null argument still keeps its place: "A", null, "B" is written as "A; ; B".
        line += record.boxArgs[i] ? record.boxArgs[i] : "";
    }
    LogHistory("Game message %d to country %u, no screen to show it: %s", record.type, record.country,
               line.c_str());
}

void Post(int32_t type, uint32_t country, std::initializer_list<const char*> box,
          std::initializer_list<const char*> log, int32_t province, const CObjectId& object, int32_t sidebarPage)
{
    // Only the pointers are copied, not the text. A watcher or sink that wants to keep an argument
    // must copy the string before it returns, since these arrays go when Post ends.
    const std::vector<const char*> boxArgs(box), logArgs(log);
    const int32_t boxCount = static_cast<int32_t>(boxArgs.size());
    // The watcher runs whether or not a sink is set, and sees the pop-up's arguments but neither
    // the history list nor the sidebar page.
    if (CGameMessages::watcher)
        CGameMessages::watcher({type, country, boxArgs.data(), boxCount, province, object});
    const CGameMessages::Record record{type,     country, boxArgs.data(), boxCount, logArgs.data(),
                                       static_cast<int32_t>(logArgs.size()), province, object, sidebarPage};
    if (CGameMessages::sink)
        CGameMessages::sink(record);
    else
        LogUnshown(record);
}

// A null country yields 0, the same number as a country whose id is 0, so the receiver cannot tell
// them apart.
uint32_t IndexOf(const CEventReceiver* country) { return country ? country->GetId().id : 0; }

bool ReversedLine(int32_t type)
{
    // For these types the history line takes its last two arguments in swapped order; the pop-up's
    // order is unchanged.
    return type == kTypeTheySankNaval || type == kTypeTheySankLand || type == kTypeTheySankAir;
}

}  // namespace

void CGameMessages::PostSplit1(int32_t type, uint32_t country, const char* a1)
{
    // The history list is empty here, so logCount is 0 and logArgs must not be dereferenced.
    Post(type, country, {a1}, {}, -1, kNullId, -1);
}

void CGameMessages::PostSplit2(int32_t type, const CEventReceiver* country, const char* a1, const char* a2)
{
    Post(type, IndexOf(country), {a1, a2}, {a2}, -1, kNullId, -1);
}

void CGameMessages::PostSplit2WithIdTarget(int32_t type, const CEventReceiver* country, const char* a1,
                                           const char* a2, const CObjectId& object, int32_t sidebarPage)
{
    // Both are left unset here because SplitTarget writes both on either path.
    int32_t province;
    CObjectId id;
    SplitTarget(object, &province, &id);
    Post(type, IndexOf(country), {a1, a2}, {a2}, province, id, sidebarPage);
}

void CGameMessages::PostSplit3(int32_t type, const CEventReceiver* country, const char* a1, const char* a2,
                               const char* a3)
{
    Post(type, IndexOf(country), {a1, a2, a3}, {a2, a3}, -1, kNullId, -1);
}

void CGameMessages::PostSplit3WithIdTarget(int32_t type, const CEventReceiver* country, const char* a1,
                                           const char* a2, const char* a3, const CObjectId& object,
                                           int32_t sidebarPage)
{
    int32_t province;
    CObjectId id;
    SplitTarget(object, &province, &id);
    // With arguments A, B, C the pop-up gets A, B, C for any type; the history line gets C, B for
    // type 167 and B, C for an ordinary one.
    if (ReversedLine(type))
        Post(type, IndexOf(country), {a1, a2, a3}, {a3, a2}, province, id, sidebarPage);
    else
        Post(type, IndexOf(country), {a1, a2, a3}, {a2, a3}, province, id, sidebarPage);
}

void CGameMessages::PostSplit3WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const CObjectId& target)
{
    int32_t province;
    CObjectId id;
    SplitTarget(target, &province, &id);
    if (ReversedLine(type))
        Post(type, country, {a1, a2, a3}, {a3, a2}, province, id, -1);
    else
        Post(type, country, {a1, a2, a3}, {a2, a3}, province, id, -1);
}

void CGameMessages::PostSplit4WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const char* a4, const CObjectId& target)
{
    int32_t province;
    CObjectId id;
    SplitTarget(target, &province, &id);
    Post(type, country, {a1, a2, a3, a4}, {a2, a3, a4}, province, id, -1);
}

void CGameMessages::PostSplit5WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const char* a4, const char* a5, const CObjectId& target)
{
    int32_t province;
    CObjectId id;
    SplitTarget(target, &province, &id);
    Post(type, country, {a1, a2, a3, a4, a5}, {a2, a3, a4, a5}, province, id, -1);
}

void CGameMessages::Post1(int32_t type, uint32_t country, const char* a1)
{
    // Without a split, the same list serves the pop-up and the history line, so the first argument
    // is kept in both.
    Post(type, country, {a1}, {a1}, -1, kNullId, -1);
}

void CGameMessages::Post2(int32_t type, uint32_t country, const char* a1, const char* a2)
{
    Post(type, country, {a1, a2}, {a1, a2}, -1, kNullId, -1);
}

void CGameMessages::Post3(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3)
{
    Post(type, country, {a1, a2, a3}, {a1, a2, a3}, -1, kNullId, -1);
}

void CGameMessages::Post4(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3,
                          const char* a4)
{
    Post(type, country, {a1, a2, a3, a4}, {a1, a2, a3, a4}, -1, kNullId, -1);
}
