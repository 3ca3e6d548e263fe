/*
 * Keeps an alliance's ordered member list and moves its data in and out of script blocks. The head
 * of the list is the leader, so a change of leader is a removal followed by an insertion at the
 * head. HandleEvent prunes members whose country is gone and, when nothing holds the alliance
 * together any more, goes through Dissolve and answers 1. Read fills the object through SetKeys
 * and ReadParticipants; Write emits the name but not the texts SetKeys derives from it.
 */
#include "country/diplomacy/Alliance.h"

#include <string>

#include "core/ObjectRegistry.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Relations.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "scenario/ScriptHelpers.h"

namespace {

// The range test comes first, so an id past the table never indexes it.
bool CountryExists(uint32_t id) { return id < static_cast<uint32_t>(kCountryTableSize) && CountryTable[id]; }

/** A name that can stand in a file path: no separators, no "..", no drive, no control characters. */
bool IsPlainName(const char* text)
{
    if (!text[0])
        return false;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':')
            return false;
        // At the last character p[1] is the terminator, so looking one ahead stays inside the
        // string.
        if (p[0] == '.' && p[1] == '.')
            return false;
    }
    return true;
}

/** The participant list after its opening brace: tags, commas between them allowed. */
int32_t ReadParticipants(CStatementReader& reader, CLinkedList<uint32_t>& members)
{
    for (;;) {
        const ScriptToken& t = reader.Peek();
        if (t.kind == kTokenCloseBrace) {
            reader.Next();
            return 0;
        }
        if (t.kind == kTokenComma) {
            reader.Next();
            continue;
        }
        if (t.kind == kTokenText) {
            // The id is taken before Next, because t refers to the token the reader is about to
            // move past.
            const uint32_t id = GetCountryIdByTag(t.text);
            reader.Next();
            if (id == 0) {
                reader.ReportError("Illegal Tag");
                return -2;
            }
            // A tag listed twice joins once, at its first position: ids 5, 9, 5 give two members
            // led by 5.
            if (!members.Contains(id))
                members.AddTail(id);
            continue;
        }
        // Only tags belong here; anything else ends the list.
        reader.ReportError("Illegal Tag");
        return t.kind == kTokenEnd ? -1 : -2;
    }
}

}  // namespace

bool CAlliance::IsValid() const
{
    // A war side counts as valid even with one member or none; an ordinary alliance needs two, or
    // an offer still open.
    return war_side || open_offers != 0 || members.GetCount() >= 2 || IsAxis() || IsAllies() || IsComintern();
}

void CAlliance::InitDefaults()
{
    members.RemoveAll();
    second_countries.RemoveAll();
    open_offers = 0;
    defensive = dissolved = 0;
    exception = 0;
    name[0] = ledger_picture[0] = victory_key[0] = name_key[0] = total_key[0] = '\0';
}

int32_t CAlliance::HandleEvent(CKVEvent* event)
{
    (void)event;
    for (CLinkedListNode<uint32_t>* n = members.head; n;) {
        // The successor is fetched first, since RemoveNode may take n out of the list.
        CLinkedListNode<uint32_t>* next = n->next;
        if (!CountryExists(n->value))
            members.RemoveNode(n);
        n = next;
    }
    // A faction or an alliance with second countries survives with no members at all.
    if (war_side || open_offers != 0 || members.GetCount() >= 2 || IsFaction() || !second_countries.IsEmpty())
        return 0;
    Dissolve();
    // The router deletes us: the game data's list must not keep the pointer.
    GlobalData.alliances.Remove(this);
    return 1;
}

void CAlliance::Dissolve()
{
    // A country that has since moved to another alliance keeps it, because only pointers to this
    // object are cleared.
    if (!war_side)
        for (CLinkedListNode<uint32_t>* n = members.head; n; n = n->next)
            if (CountryExists(n->value) && CountryTable[n->value]->GetAlliance() == this)
                CountryTable[n->value]->SetAlliance(nullptr);
    members.RemoveAll();
    dissolved = 1;
    UpdateAllRelationFlags();
}

void CAlliance::ChooseNewLeader()
{
    for (CLinkedListNode<uint32_t>* n = members.head; n; n = n->next) {
        // The index is copied before the node goes, and the method returns at once because the
        // walk cannot continue from a removed node.
        const uint32_t index = n->value;
        if (index < static_cast<uint32_t>(kCountryTableSize) && CountryControllerKind[index] != kControllerComputer) {
            members.RemoveNode(n);
            members.AddHead(index);
            return;
        }
    }
}

void CAlliance::PromoteFirstPresentMember()
{
    for (CLinkedListNode<uint32_t>* n = members.head; n; n = n->next) {
        if (CountryExists(n->value)) {
            const uint32_t index = n->value;
            members.RemoveNode(n);
            members.AddHead(index);
            return;
        }
    }
}

void CAlliance::SetLeader(uint32_t countryIndex)
{
    if (!members.head || members.head->value == 0 || !IsValid())
        return;
    // Read before the reorder, since the war loop below looks for sides still headed by the old
    // leader. With members 5, 9, 12 and 12 chosen, the list becomes 12, 5, 9; a war side 5, 12
    // becomes 12, 5, and a side led by 9 is left alone.
    const uint32_t oldLeader = members.head->value;
    if (!members.Contains(countryIndex))
        return;
    members.Remove(countryIndex);
    members.AddHead(countryIndex);
    for (CLinkedListNode<CWar*>* w = GlobalData.wars.head; w; w = w->next) {
        if (!w->value)
            continue;
        for (CAlliance* side : {w->value->attackers, w->value->defenders}) {
            if (!side || !side->members.head || side->members.head->value != oldLeader || !side->IsValid() ||
                !side->members.Contains(countryIndex))
                continue;
            side->members.Remove(countryIndex);
            side->members.AddHead(countryIndex);
        }
    }
}

void CAlliance::SetKeys(const char* allianceName)
{
    CopyText(name, kAllianceTextSize, allianceName ? allianceName : "");
    // A name that is not a plain file-name part never reaches a picture path. Texts too long for
    // their fields are cut.
    const std::string text = name;
    // The texts come from the stored, possibly cut name. "Pact" gives the picture
    // gfx\interface\Pact_ledg.bmp and the key ALLIANCE_Pact; an empty name or one such as "a/b"
    // leaves the picture empty but still fills the keys.
    CopyText(ledger_picture, kAllianceTextSize,
             IsPlainName(name) ? ("gfx\\interface\\" + text + "_ledg.bmp").c_str() : "");
    CopyText(victory_key, kAllianceTextSize, ("GAME_END_" + text + "_VICTORY").c_str());
    CopyText(total_key, kAllianceTextSize, ("GAME_END_" + text + "_TOTAL").c_str());
    CopyText(name_key, kAllianceTextSize, ("ALLIANCE_" + text).c_str());
}

const char* CAlliance::GetDisplayName() const { return TextDB.GetText(name_key); }
const char* CAlliance::GetVictoryText() const { return TextDB.GetText(victory_key); }
const char* CAlliance::GetTotalText() const { return TextDB.GetText(total_key); }

int32_t CAlliance::Read(CStatementReader& reader)
{
    CObjectId readId;
    int32_t result = 0;
    for (;;) {
        // The answer -1 means the input ended inside the block, 0 that the closing brace was
        // reached.
        const int32_t r = NextInBlock(reader);
        if (r == -1) {
            result = -1;
            break;
        }
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("id")) {
            // An id whose value is no block is passed over, so readId stays null and the step
            // after the loop decides the id.
            if (ValueIsBlock(reader) && ReadObjectId(readId, reader) == -1) {
                result = -1;
                break;
            }
        } else if (key == QV_KW("name")) {
            if (ValueIsText(reader))
                SetKeys(reader.rhs.text);
        } else if (key == QV_KW("defensive")) {
            defensive = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("exception")) {
            exception = GetCountryIdByTag(reader.rhs.text);
        } else if (key == QV_KW("participant")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            result = ReadParticipants(reader, members);
            if (result != 0)
                break;
        } else {
            reader.ReportError("Illegal thingie");
            result = -2;
            break;
        }
    }
    // This runs after a failed read too. An id from the block wins, then one the object already
    // has, and only then is a new one drawn.
    if (readId == kNullId) {
        if (GetId() == kNullId)
            AssignNewId();
    } else {
        SetId(readId);
    }
    return result;
}

CScriptNode* CAlliance::Write()
{
    auto* block = new CBlockNode();
    AddNodePair(block, QV_KW("id"), new CIdNode(GetId()));
    // An unnamed alliance writes no name entry, so reading it back never calls SetKeys.
    if (name[0])
        AddStringPair(block, QV_KW("name"), name);
    AddBoolPair(block, QV_KW("defensive"), defensive != 0);
    if (exception != 0)
        AddCountryPair(block, QV_KW("exception"), exception);
    auto* list = new CBlockNode();
    for (CLinkedListNode<uint32_t>* m = members.head; m; m = m->next)
        list->AppendChild(new CIdNode(CObjectId(kKindCountry, m->value)));
    AddNodePair(block, QV_KW("participant"), list);
    return block;
}

CAlliance* FindAlliance(const CObjectId& allianceId)
{
    // The cast turns an id registered to some other kind of object into null, just like an unknown
    // id.
    return dynamic_cast<CAlliance*>(FindDynamicObject(allianceId));
}
