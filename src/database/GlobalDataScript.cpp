// The globaldata block: dates, alliances and wars; the other keys are passed over until their
// readers exist.
#include "country/Alliance.h"
#include "country/War.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "scenario/ScriptHelpers.h"

namespace {
int32_t ReadMembers(CStatementReader& reader, CLinkedList<uint32_t>& into, const char* listKey,
                    CLinkedList<uint32_t>* second = nullptr, const char* secondKey = nullptr)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return -2;
        if (r != 1) {
            const ScriptToken& next = reader.Peek();
            if (next.kind == kTokenCloseBrace) {
                reader.Next();
                return 0;
            }
            if (next.kind == kTokenEnd)
                return -2;
            continue;
        }
        if (reader.lhs.kind == LookupKeywordId(listKey) && ValueIsBlock(reader))
            reader.ReadTagList(into);
        else if (second && reader.lhs.kind == LookupKeywordId(secondKey) && ValueIsBlock(reader))
            reader.ReadTagList(*second);
        else if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return -2;
    }
}
}  // namespace

int32_t CGlobalData::Read(CStatementReader& reader)
{
    endDate = CGameDate();
    queuedEvents.RemoveAll();
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return -2;
        if (r != 1) {
            const ScriptToken& next = reader.Peek();
            if (next.kind == kTokenCloseBrace) {
                reader.Next();
                return 0;
            }
            if (next.kind == kTokenEnd)
                return -2;
            continue;
        }
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("startdate") || key == QV_KW("enddate")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            if (key == QV_KW("startdate")) {
                startDate = CGameDate();
                startDate.Read(reader);
                if (GameTimer)
                    GameTimer->SetDate(startDate);
            } else {
                endDate.Read(reader);
            }
        } else if (key == QV_KW("axis") || key == QV_KW("allies") || key == QV_KW("comintern") ||
                   key == QV_KW("alliance")) {
            if (!ValueIsBlock(reader)) {
                if (key == QV_KW("alliance"))
                    reader.ReportError("No Left Curly");
                continue;
            }
            CAlliance* a = key == QV_KW("axis") ? axis : key == QV_KW("allies") ? allies
                           : key == QV_KW("comintern") ? comintern : nullptr;
            if (!a) {
                a = new CAlliance();
                a->AssignNewId();
            }
            ReadMembers(reader, a->members, "participant");
            // A faction named twice stays one entry, or the list would free it twice.
            if (!alliances.Contains(a))
                alliances.AddTail(a);
        } else if (key == QV_KW("war")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            auto* w = new CWar();
            ReadMembers(reader, w->attackers.members, "attackers", &w->defenders.members, "defenders");
            wars.AddTail(w);
        } else if (key == QV_KW("rules") || key == QV_KW("desc") || key == QV_KW("treaty") ||
                   key == QV_KW("weather") || key == QV_KW("flags") || key == QV_KW("sunk") ||
                   key == QV_KW("dormant_teams") || key == QV_KW("dormant_ministers") ||
                   key == QV_KW("dormant_leaders") || key == QV_KW("leader") || key == QV_KW("minister") ||
                   key == QV_KW("nuked") || key == QV_KW("queued_events")) {
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return -2;
        } else {
            reader.ReportError("Globals : Unexpected field");
            return -2;
        }
    }
}

CBlockNode* CGlobalData::Write()
{
    auto* b = new CBlockNode();
    const CGameDate* now = GetCurrentGameDate();
    AddDatePair(b, QV_KW("startdate"), now ? *now : startDate);
    AddDatePair(b, QV_KW("enddate"), endDate);
    for (auto* n = alliances.head; n; n = n->next) {
        CAlliance* a = n->value;
        const int32_t key = a->IsAxis() ? QV_KW("axis") : a->IsAllies() ? QV_KW("allies")
                            : a->IsComintern() ? QV_KW("comintern") : QV_KW("alliance");
        auto* block = new CBlockNode();
        auto* members = new CBlockNode();
        for (auto* m = a->members.head; m; m = m->next)
            members->AppendChild(new CIdNode(CObjectId(kKindCountry, m->value)));
        AddNodePair(block, QV_KW("participant"), members);
        AddNodePair(b, key, block);
    }
    for (auto* n = wars.head; n; n = n->next) {
        auto* block = new CBlockNode();
        auto* members = new CBlockNode();
        for (auto* m = n->value->attackers.members.head; m; m = m->next)
            members->AppendChild(new CIdNode(CObjectId(kKindCountry, m->value)));
        AddNodePair(block, QV_KW("attackers"), members);
        auto* defenders = new CBlockNode();
        for (auto* m = n->value->defenders.members.head; m; m = m->next)
            defenders->AppendChild(new CIdNode(CObjectId(kKindCountry, m->value)));
        AddNodePair(block, QV_KW("defenders"), defenders);
        AddNodePair(b, QV_KW("war"), block);
    }
    return b;
}
