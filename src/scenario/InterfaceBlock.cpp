/*
 * Saves and restores the player's screen as script blocks: pointer and map position, map mode,
 * zoom, tutorial step, the ten unit groups, and the ledger's pages. The writers build node trees
 * from the live view, and the readers apply each statement to it as soon as it is read, so a load
 * that fails halfway keeps what was already applied. Without a local player the readers still
 * consume their block up to its closing brace, which keeps the statement reader in step for
 * whatever follows. Running out of input goes through one helper, whose flag lives in the reader.
 */
#include "scenario/InterfaceBlock.h"

#include "core/ObjectId.h"
#include "core/ObjectRegistry.h"
#include "core/Point.h"
#include "country/Country.h"
#include "engine/InputEvent.h"
#include "country/LocalPlayer.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "scenario/ScriptHelpers.h"

namespace {

constexpr int32_t kLastMapMode = 18;
constexpr int32_t kLastZoom = 3;

/** The file ended inside the block: reported once, and the load fails. */
int32_t InterfaceBlockCut(CStatementReader& reader)
{
    // The flag stays set in the reader, so a cut noticed by a nested call and again by its caller
    // gives one message.
    if (!reader.cut) {
        reader.cut = 1;
        reader.ReportError("End of file inside a block");
    }
    return -2;
}

/** The group keys in index order: group1 .. group9 for 0..8, group0 for 9. */
int32_t GroupKey(int32_t index)
{
    static const int32_t keys[CPlayerView::kUnitGroupCount] = {
        QV_KW("group1"), QV_KW("group2"), QV_KW("group3"), QV_KW("group4"), QV_KW("group5"),
        QV_KW("group6"), QV_KW("group7"), QV_KW("group8"), QV_KW("group9"), QV_KW("group0")};
    return keys[index];
}

// Answers -1 for a key that names no group; ReadInterfaceBlock relies on that to tell groups from
// the other keys.
int32_t GroupIndexOfKey(int32_t key)
{
    for (int32_t i = 0; i < CPlayerView::kUnitGroupCount; ++i)
        if (GroupKey(i) == key)
            return i;
    return -1;
}

/** A value of the wrong kind is passed over; false at the end of input. */
bool PassOverValue(CStatementReader& reader) { return !ValueIsBlock(reader) || SkipScriptBlock(reader); }

// Reads `id` blocks up to the group's closing brace: 0 then, -2 when the input ends first. An
// entry of another kind is reported and passed over, so one bad line does not fail the load.
int32_t ReadUnitGroup(CStatementReader& reader, CLinkedList<CObjectId>& group)
{
    for (;;) {
        // 1 means a statement was read and 0 the closing brace; anything else is taken as the end
        // of input.
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return InterfaceBlockCut(reader);
        if (reader.lhs.kind != QV_KW("id") || !ValueIsBlock(reader)) {
            reader.ReportError("not id field in unitlist");
            if (!PassOverValue(reader))
                return InterfaceBlockCut(reader);
            continue;
        }
        CObjectId id;
        const int32_t ir = ReadObjectId(id, reader);
        // Only -1 ends the load. Another nonzero result just leaves this unit out of the group.
        if (ir == -1)
            return InterfaceBlockCut(reader);
        // Units gone since the save are dropped without a word.
        if (ir == 0 && FindDynamicObject(id))
            group.AddTail(id);
    }
}

int32_t NumberOrZero(CStatementReader& reader, int32_t last)
{
    // A number out of range becomes 0 and is not clamped: a zoom of 7 with a last value of 3 gives
    // 0, not 3.
    const int32_t n = TextToInt(reader.rhs.text);
    return n < 0 || n > last ? 0 : n;
}

}  // namespace

CScriptNode* WriteInterfaceBlock()
{
    auto* block = new CBlockNode();
    AddNodePair(block, QV_KW("mouse"), MousePosition.Write());
    CPoint centre;
    centre.x = MapCenterX;
    centre.y = MapCenterY;
    AddNodePair(block, QV_KW("map"), centre.Write());
    AddIntPair(block, QV_KW("mapmode"), CurrentMapMode);
    AddIntPair(block, QV_KW("zoom"), MapZoom);
    // Written only in a tutorial game with a step of 0 or more; otherwise the key is absent and
    // the reader leaves the step alone.
    if (IsTutorialGame() && LocalPlayerView() && LocalPlayerView()->TutorialStep() >= 0)
        AddIntPair(block, QV_KW("tutorial"), LocalPlayerView()->TutorialStep());
    // All ten keys are written, with an empty block for a group without units or when there is no
    // local player.
    for (int32_t i = 0; i < CPlayerView::kUnitGroupCount; ++i) {
        auto* group = new CBlockNode();
        if (LocalPlayerView())
            for (auto* node = LocalPlayerView()->GetUnitGroup(i)->head; node; node = node->next)
                AddNodePair(group, QV_KW("id"), node->value.MakeNode());
        AddNodePair(block, GroupKey(i), group);
    }
    return block;
}

int32_t ReadInterfaceBlock(CStatementReader& reader)
{
    // The view and the groups belong to a local player; a machine without one reads past them.
    if (!LocalPlayerView())
        return SkipScriptBlock(reader) ? 0 : InterfaceBlockCut(reader);
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return InterfaceBlockCut(reader);
        const int32_t key = reader.lhs.kind;
        const int32_t group = GroupIndexOfKey(key);
        const bool known = group >= 0 || key == QV_KW("tutorial") || key == QV_KW("mouse") ||
                           key == QV_KW("mapmode") || key == QV_KW("map") || key == QV_KW("zoom");
        // An unknown key fails the load, while a known key with the wrong kind of value is merely
        // passed over.
        if (!known) {
            reader.ReportError("unknown interface data");
            return -2;
        }
        const bool pointKey = key == QV_KW("mouse") || key == QV_KW("map");
        if (group >= 0 || pointKey) {
            // A plain value came in with its statement, so there is nothing left to skip. Only a
            // block needs reading past.
            if (!ValueIsBlock(reader))
                continue;
            if (group >= 0) {
                if (ReadUnitGroup(reader, *LocalPlayerView()->GetUnitGroup(group)) != 0)
                    return -2;
                continue;
            }
            CPoint point;
            if (point.Read(reader) != 0)
                return InterfaceBlockCut(reader);
            // The pointer position is simply stored, but the map centre goes through
            // CenterMapView.
            if (key == QV_KW("mouse"))
                MousePosition = point;
            else
                CenterMapView(point.x, point.y);
            continue;
        }
        // A block given where a number belongs is skipped whole; otherwise its contents would be
        // read as keys of the interface block.
        if (!ValueIsNumber(reader)) {
            if (!PassOverValue(reader))
                return InterfaceBlockCut(reader);
            continue;
        }
        if (key == QV_KW("tutorial")) {
            LocalPlayerView()->SkipToTutorialStep(TextToInt(reader.rhs.text));
        } else if (key == QV_KW("mapmode")) {
            // Mode 13 belongs to a mission window that is not open after a load.
            int32_t mode = NumberOrZero(reader, kLastMapMode);
            if (mode == 13)
                mode = 0;
            RecolorMap(LocalPlayerCountry()->GetIndex(), mode);
        } else {
            SetMapZoom(NumberOrZero(reader, kLastZoom));
        }
    }
}

namespace {

// Null without a local player, or when the view has no ledger; both eyr functions test for it.
CPlayerLedger* LocalLedger() { return LocalPlayerView() ? LocalPlayerView()->GetHumanLedger() : nullptr; }

}  // namespace

CScriptNode* WriteEyrBlock()
{
    if (CPlayerLedger* ledger = LocalLedger())
        return ledger->WriteEyrBlock();
    // With no ledger an empty `history` is written, so the block keeps its usual shape.
    auto* block = new CBlockNode();
    AddNodePair(block, QV_KW("history"), new CBlockNode());
    return block;
}

int32_t ReadEyrBlock(CStatementReader& reader)
{
    // The ledger belongs to a local player's screen; a machine without one reads past its pages.
    if (CPlayerLedger* ledger = LocalLedger())
        return ledger->ReadEyrBlock(reader);
    return SkipScriptBlock(reader) ? 0 : InterfaceBlockCut(reader);
}
