/*
 * Builds, shares and prints trees of script nodes, and supplies the memory that the nodes, their
 * texts and their blocks' list entries live in. While a batch is open on a thread, that memory is
 * cut in turn from one mapped region, and a count of live records decides when the region starts
 * over. Parents own children through Hold and Release, so deleting a parent can take a whole
 * subtree with it. Printing goes down the tree through virtual Print calls that hand back the
 * first nonzero result, which stops all further writing. The pair shortcuts and CPairRowNode have
 * to give the same bytes as the plain node path.
 */
#include "core/ScriptNode.h"

#include <cstddef>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "core/ScriptKeywords.h"
#include "core/ScriptToken.h"
#include "core/CountryTagHooks.h"
#include "core/ScriptOutput.h"

namespace {
char* CopyText(const char* text);
void FreeText(char* text);

// The punctuation as the writer puts it: equals and braces with their blank, the rest alone.
const char* Punctuation(int32_t id)
{
    switch (id) {
    case kTokenEquals: return "= ";
    case kTokenOpenBrace: return "{ ";
    case kTokenCloseBrace: return "} ";
    case kTokenQuote: return "\"";
    case kTokenNewline: return "\n";
    case kTokenTab: return "\t";
    default: return " ";
    }
}

int32_t Mark(CStatementReader& writer, int32_t id) { return WriteTokenBare(writer, Punctuation(id)); }

// A newline and the tabs of a spread block's children (a block spreads below level 3 only),
// in one write: the same bytes as one token each.
const char* LineOf(int32_t tabs)
{
    static const char* const kLines[] = {"\n", "\n\t", "\n\t\t", "\n\t\t\t"};
    return tabs >= 0 && tabs <= 3 ? kLines[tabs] : nullptr;
}

// From 0 to 3 tabs go out in one write; other counts fall back to one write for the newline and
// one for each tab, stopping at the first failure.
int32_t NewLine(CStatementReader& writer, int32_t tabs)
{
    if (const char* line = LineOf(tabs))
        return WriteTokenBare(writer, line);
    int32_t r = Mark(writer, kTokenNewline);
    for (int32_t i = 0; r == 0 && i < tabs; ++i)
        r = Mark(writer, kTokenTab);
    return r;
}

// GetId returns a reference, so nodes without an id need an object that outlives the call.
const CObjectId kNoId;
}  // namespace

// ---- the batch's region

namespace {
// Reserved once, touched only as far as a batch's largest tree reaches; past its end records come
// from the free store as before.
constexpr size_t kRegionSize = size_t(16) << 20;
char* RegionBase = nullptr;
char* RegionEnd = nullptr;
char* RegionNext = nullptr;
char* RegionTouched = nullptr;  // the highest end taken since the pages were last given back
// Counts region records only, never those of the free store; at zero the whole region can be
// reused.
int64_t RegionLive = 0;
// BatchDepth counts this thread's nested batches and decides where its allocations come from;
// BatchesOpen counts the batches of all threads and decides when pages may go back.
thread_local int32_t BatchDepth = 0;
int32_t BatchesOpen = 0;

// The address alone tells where a record came from, so records carry no header and can be freed
// after their batch has ended.
bool InRegion(const void* p)
{
    const char* c = static_cast<const char*>(p);
    return RegionBase && c >= RegionBase && c < RegionEnd;
}

// Callers make sure that no region record is alive, because MADV_DONTNEED drops the contents. The
// address range stays mapped, and its pages read as zeros when touched again. Without a region
// both pointers are null and nothing happens.
void GiveRegionPagesBack()
{
    if (RegionTouched > RegionBase)
        madvise(RegionBase, size_t(RegionTouched - RegionBase), MADV_DONTNEED);
    RegionTouched = RegionBase;
}

// Moves a pointer forward and keeps no list of free records. With no batch on this thread, no
// region, or too little room left, the request goes to the free store, which throws when it is out
// of memory.
void* TakeScriptMemory(size_t size)
{
    if (BatchDepth > 0 && RegionBase) {
        // Rounds up to a multiple of 8 so that the next record stays aligned: 13 becomes 16, 24
        // stays 24.
        const size_t n = (size + 7) & ~size_t(7);
        if (size_t(RegionEnd - RegionNext) >= n) {
            char* p = RegionNext;
            RegionNext += n;
            if (RegionNext > RegionTouched)
                RegionTouched = RegionNext;
            ++RegionLive;
            return p;
        }
    }
    return ::operator new(size);
}

void GiveScriptMemory(void* p)
{
    if (!InRegion(p)) {
        ::operator delete(p);
        return;
    }
    // A single freed record leaves its space unused until the last one goes. Of three live
    // records, freeing two changes only the count; the third brings it to 0 and the next
    // allocation starts at RegionBase again.
    if (--RegionLive == 0) {
        RegionNext = RegionBase;
        // Between the trees of an open batch the pages are kept for the next tree; they go back
        // here only when a node outlived its batch.
        if (BatchesOpen == 0)
            GiveRegionPagesBack();
    }
}
}  // namespace

namespace {
// A node's own text comes from where the node does.
char* CopyText(const char* text)
{
    // Null becomes an empty text, so a node made from text has a pointer to read.
    if (!text)
        text = "";
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(TakeScriptMemory(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

void FreeText(char* text)
{
    if (!text)
        return;
    GiveScriptMemory(text);
}
}  // namespace

CScriptNodeBatch::CScriptNodeBatch()
{
    // The first batch maps the region, which is kept from then on. If the mapping fails,
    // RegionBase stays null, allocations use the free store, and the next batch tries again.
    if (!RegionBase) {
        void* region = mmap(nullptr, kRegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                            -1, 0);
        if (region != MAP_FAILED) {
            RegionBase = RegionNext = RegionTouched = static_cast<char*>(region);
            RegionEnd = RegionBase + kRegionSize;
        }
    }
    ++BatchDepth;
    ++BatchesOpen;
}

CScriptNodeBatch::~CScriptNodeBatch()
{
    --BatchDepth;
    // With records still alive the pages must stay; GiveScriptMemory returns them when the last
    // record is freed.
    if (--BatchesOpen == 0 && RegionLive == 0)
        GiveRegionPagesBack();
}

void CScriptNodeBatch::GivePagesBack()
{
    if (RegionLive == 0)
        GiveRegionPagesBack();
}

int64_t CScriptNodeBatch::LiveRecords() { return RegionLive; }

bool CScriptNodeBatch::FromRegion(const void* p) { return InRegion(p); }

// A block's list entries share the nodes' memory, so they count as live records too and hold back
// the rewind until the list is emptied.
void* CListNodeMemory<CScriptNode*>::Take(size_t size) { return TakeScriptMemory(size); }

void CListNodeMemory<CScriptNode*>::Give(void* p, size_t) { GiveScriptMemory(p); }

// ---- CScriptNode

void* CScriptNode::operator new(size_t size) { return TakeScriptMemory(size); }

void* CScriptNode::operator new(size_t size, const std::nothrow_t&) noexcept
{
    // A nothrow new must report failure as null, while TakeScriptMemory can throw from the free
    // store.
    try {
        return TakeScriptMemory(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CScriptNode::operator delete(void* p, size_t) { GiveScriptMemory(p); }

// CTokenNode is its own key, so it has to override this method; otherwise the call would repeat
// without end.
const char* CScriptNode::GetKeyText()
{
    CScriptNode* key = GetKey();
    return key ? key->GetKeyText() : nullptr;
}

const CObjectId& CScriptNode::GetId() const { return kNoId; }

// ---- values

bool CIntNode::AssignFrom(CScriptNode* other)
{
    value = other ? other->GetInt() : 0;
    return true;
}

// Numbers and booleans are written as their token's text and one blank, numbers formatted
// straight into the writer's block: a whole token record would be cleared for every value.
int32_t CIntNode::Print(CStatementReader& writer, int32_t) { return WriteIntText(writer, value); }

bool CFloatNode::AssignFrom(CScriptNode* other)
{
    value = other ? other->GetFloat() : 0.0f;
    return true;
}

int32_t CFloatNode::Print(CStatementReader& writer, int32_t)
{
    return WriteRealText(writer, value);
}

bool CBoolNode::AssignFrom(CScriptNode* other)
{
    value = other && other->GetBool() ? 1 : 0;
    return true;
}

int32_t CBoolNode::Print(CStatementReader& writer, int32_t)
{
    return WriteTokenText(writer, value != 0 ? "yes" : "no");
}

CStringNode::CStringNode(const char* t) : CValueNode(kNodeString), text(CopyText(t)) {}

CStringNode::~CStringNode()
{
    FreeText(text);
    text = nullptr;
}

void CStringNode::SetText(const char* t)
{
    char* copy = CopyText(t);  // first, so that the node's own text may be given
    FreeText(text);
    text = copy;
}

bool CStringNode::AssignFrom(CScriptNode* other)
{
    SetText(other ? other->GetString() : "");
    return true;
}

int32_t CStringNode::Print(CStatementReader& writer, int32_t) { return WriteQuotedText(writer, text); }

CTokenNode::CTokenNode(const char* t) : CValueNode(kNodeToken), tokenId(0), text(CopyText(t)) {}

CTokenNode::~CTokenNode()
{
    // A borrowed text belongs to a constant and must not reach FreeText. A keyword node has a null
    // text, which FreeText ignores.
    if (!borrowed)
        FreeText(text);
    text = nullptr;
}

int32_t CTokenNode::Print(CStatementReader& writer, int32_t)
{
    if (tokenId != 0)
        return WriteTokenText(writer, GetTokenText(tokenId));
    return WriteTokenText(writer, text);
}

CScriptNode* CTokenNode::Clone() const
{
    if (tokenId != 0)
        return new CTokenNode(tokenId);
    // The clone copies the text even when this node only borrows it, so it owns what it later
    // frees.
    return new CTokenNode(text);
}

// The base is a keyword node, so GetTokenId answers kKeyId and there is no text to free.
CIdNode::CIdNode(const CObjectId& objectId) : CTokenNode(kKeyId), id(objectId) {}

bool CIdNode::AssignFrom(CScriptNode* other)
{
    id = other ? other->GetId() : CObjectId();
    return true;
}

int32_t CIdNode::Print(CStatementReader& writer, int32_t)
{
    // Kind 3 prints as a bare tag. Any other id prints as a small block on one line: kind 4 with
    // id 17 gives { type = 4 id = 17 }.
    if (id.kind == 3)
        return WriteTokenText(writer, ScriptCountryTag(id.id));
    int32_t r = Mark(writer, kTokenOpenBrace);
    if (r == 0)
        r = WriteTokenText(writer, GetTokenText(kKeyType));
    if (r == 0)
        r = Mark(writer, kTokenEquals);
    if (r == 0)
        r = WriteIntText(writer, int32_t(id.kind));
    if (r == 0)
        r = WriteTokenText(writer, GetTokenText(kKeyId));
    if (r == 0)
        r = Mark(writer, kTokenEquals);
    if (r == 0)
        r = WriteIntText(writer, static_cast<int32_t>(id.id));
    if (r == 0)
        r = Mark(writer, kTokenCloseBrace);
    return r;
}

// ---- blocks

CBlockNode::~CBlockNode()
{
    // References are dropped while the entries still exist; RemoveAll then frees the entries,
    // which do not own their nodes.
    for (auto* node = children.head; node; node = node->next)
        Release(node->value);
    children.RemoveAll();
}

void CBlockNode::AppendChild(CScriptNode* node)
{
    if (!node)
        return;
    // The list stores plain pointers, so this reference keeps the child alive. One node may sit in
    // several blocks, each with its own reference.
    Hold(node);
    children.AddTail(node);
}

void CBlockNode::RemoveChild(CScriptNode* node)
{
    if (!node)
        return;
    CLinkedList<CScriptNode*>::Node* found = nullptr;
    children.Find(node, found);
    if (!found)
        return;
    // The entry goes first, since Release may delete the node it points to. One call removes one
    // entry and drops one reference.
    children.RemoveNode(found);
    Release(node);
}

void CBlockNode::ApplyKeys(CBlockNode* other)
{
    if (!other)
        return;
    for (auto* mine = children.head; mine; mine = mine->next) {
        void* key = mine->value->ReservedPointer2();
        for (auto* theirs = other->children.head; theirs; theirs = theirs->next)
            theirs->value->LookupAll(key);
    }
}

void CBlockNode::AddChild(CScriptNode* node)
{
    // Splicing a block into itself would append to the very list being walked, and the loop would
    // not end.
    if (!node || node == this)
        return;
    CBlockNode* block = node->kind == kNodeBlock ? node->AsBlock() : nullptr;
    if (!block) {
        AppendChild(node);
        return;
    }
    // This temporary reference lets Release settle the block's fate: a block nobody holds goes
    // from 0 to 1 and back to 0 and is deleted, while one held elsewhere survives, emptied if it
    // was not closed.
    Hold(block);
    if (!block->IsClosed()) {
        // The children keep their references, which now belong to this block.
        for (auto* entry = block->children.head; entry; entry = entry->next)
            children.AddTail(entry->value);
        // Empties the list without releasing the nodes; otherwise the block's destructor would
        // drop references that now belong here.
        block->children.RemoveAll();
    }
    Release(block);
}

CScriptNode* CBlockNode::Clone() const
{
    CBlockNode* copy = new CBlockNode;
    // Only the list is new: each child gains a reference, so a change made to a child shows in
    // both blocks.
    for (auto* entry = children.head; entry; entry = entry->next)
        copy->AppendChild(entry->value);
    return copy;
}

int32_t CBlockNode::Print(CStatementReader& writer, int32_t indent)
{
    int32_t r = Mark(writer, kTokenOpenBrace);
    if (r != 0)
        return r;
    // Four pairs at indent 0 are spread, each followed by a newline and one tab; three pairs, or a
    // list starting with a plain value, stay on one line. The count is tested before head is read,
    // which covers the empty block.
    const bool spread = indent < 3 && children.GetCount() > 3 && !children.head->value->IsValue();
    if (spread && (r = NewLine(writer, indent + 1)) != 0)
        return r;
    const char* const after = spread ? LineOf(indent + 1) : nullptr;
    for (auto* entry = children.head; entry; entry = entry->next) {
        CScriptNode* child = entry->value;
        // A pair writes its own line end through PrintThen, so the NewLine below must be skipped
        // for it.
        if (child->kind == kNodePair) {
            if ((r = static_cast<CPairNode*>(child)->PrintThen(writer, indent + 1, after)) != 0)
                return r;
            continue;
        }
        if ((r = child->Print(writer, indent + 1)) != 0)
            return r;
        if (spread && (r = NewLine(writer, indent + 1)) != 0)
            return r;
    }
    return Mark(writer, kTokenCloseBrace);
}

// ---- pairs

CPairNode::CPairNode(int32_t keyId, CScriptNode* v) : CScriptNode(kNodePair), key(&ownKey), value(v), ownKey(keyId)
{
    // Held by the pair alone: the count never falls to zero, so nothing deletes the member.
    Hold(key);
    Hold(value);
}

CPairNode::CPairNode(CScriptNode* k, CScriptNode* v) : CScriptNode(kNodePair), key(k), value(v), ownKey(0)
{
    Hold(key);
    Hold(value);
}

CPairNode::CPairNode(CStaticKey k, CScriptNode* v) : CScriptNode(kNodePair), key(&ownKey), value(v), ownKey(0)
{
    static char kEmpty[] = "";
    // The text pointer is not const, hence the cast and the static empty array; borrowed keeps the
    // destructor from freeing either.
    ownKey.text = k.text ? const_cast<char*>(k.text) : kEmpty;
    ownKey.borrowed = true;
    Hold(key);
    Hold(value);
}

CPairNode::~CPairNode()
{
    // The built-in key is a member and is destroyed with the pair; releasing it would bring its
    // count to 0 and call delete on memory inside the pair.
    if (key != &ownKey)
        Release(key);
    Release(value);
    key = value = nullptr;
}

CScriptNode* CPairNode::SetValue(CScriptNode* node)
{
    // An existing value gets the first chance to absorb the node, so its type stays and pointers
    // to it remain valid. Only a missing value, or one whose AssignFrom returns false, is replaced
    // by the node itself.
    if (value && value->AssignFrom(node)) {
        // The given node was only a carrier of its value; nobody else holds it, so it would leak.
        if (node && node != value && node->references <= 0)
            delete node;
        return value;
    }
    Release(value);
    value = node;
    Hold(value);
    return value;
}

CScriptNode* CPairNode::Clone() const
{
    // Key and value are cloned, not shared, but a block as value is cloned by its own rule and
    // still shares its children.
    return new CPairNode(key ? key->Clone() : nullptr, value ? value->Clone() : nullptr);
}

// As an assignment of the key and the value prints, without making one for each pair.
int32_t CPairNode::Print(CStatementReader& writer, int32_t indent)
{
    int32_t r = key ? key->Print(writer, indent) : 0;
    if (r == 0)
        r = Mark(writer, kTokenEquals);
    if (r == 0 && value)
        r = value->Print(writer, indent);
    return r;
}

// A keyword or constant key with a number or a yes or no goes out in one piece, with its line end.
int32_t CPairNode::PrintThen(CStatementReader& writer, int32_t indent, const char* after)
{
    // The shortcut needs the built-in key, whose text is at hand; a key node passed in, or a value
    // such as a string or block, takes the general path below.
    if (key == &ownKey && value) {
        const char* text = ownKey.tokenId != 0 ? GetTokenText(ownKey.tokenId) : ownKey.text;
        switch (value->kind) {
        case kNodeInt:
            return WriteScalarPair(writer, text, ScalarKind::Int, static_cast<CIntNode*>(value)->value, 0.0, after);
        case kNodeFloat:
            return WriteScalarPair(writer, text, ScalarKind::Real, 0, static_cast<CFloatNode*>(value)->value, after);
        case kNodeBool:
            return WriteScalarPair(writer, text, ScalarKind::Bool, static_cast<CBoolNode*>(value)->value != 0 ? 1 : 0,
                                   0.0, after);
        default: break;
        }
    }
    int32_t r = Print(writer, indent);
    if (r == 0 && after)
        r = WriteTokenBare(writer, after);
    return r;
}

CTwoChildNode::CTwoChildNode(CScriptNode* a, CScriptNode* b) : CScriptNode(kNodeTwoChild), first(a), second(b)
{
    Hold(first);
    Hold(second);
}

CTwoChildNode::~CTwoChildNode()
{
    Release(first);
    Release(second);
}

int32_t CAssignmentNode::Print(CStatementReader& writer, int32_t indent)
{
    int32_t r = first ? first->Print(writer, indent) : 0;
    if (r == 0)
        r = Mark(writer, kTokenEquals);
    if (r == 0 && second)
        r = second->Print(writer, indent);
    return r;
}

// ---- rows of pairs

CPairRowNode::~CPairRowNode()
{
    for (Piece* piece = first; piece;) {
        // The union says nothing about its contents, so the held tag must be checked before an
        // entry is treated as a node.
        for (int32_t i = 0; i < piece->used; ++i)
            if (piece->Entries()[i].held == Held::Node)
                Release(piece->Entries()[i].node);
        Piece* next = piece->next;
        ::operator delete(piece);
        piece = next;
    }
}

// Returns the new entry with its key and tag set; the caller must fill the union member that
// matches the tag. Full pieces are never moved or enlarged: 50 entries take pieces of 8, 40 and
// 40, the last with 2 in use.
CPairRowNode::Entry& CPairRowNode::Add(int32_t key, Held held)
{
    if (!last || last->used == last->room) {
        // A small first piece (most rows are short), then pieces of under a kilobyte.
        const int32_t room = first ? 40 : 8;
        // The entries start right behind the header, so its size must keep them aligned.
        static_assert(sizeof(Piece) % alignof(Entry) == 0);
        // Raw memory from the free store, even during a batch, so the destructor frees it with the
        // plain operator delete.
        auto* piece = static_cast<Piece*>(::operator new(sizeof(Piece) + sizeof(Entry) * size_t(room)));
        piece->next = nullptr;
        piece->used = 0;
        piece->room = room;
        if (last)
            last->next = piece;
        else
            first = piece;
        last = piece;
    }
    Entry& e = last->Entries()[last->used++];
    ++count;
    e.key = key;
    e.held = held;
    // A null text marks a keyword key; the CStaticKey overload overwrites it.
    e.text = nullptr;
    return e;
}

void CPairRowNode::AddInt(int32_t key, int32_t v) { Add(key, Held::Int).i = v; }
void CPairRowNode::AddFloat(int32_t key, float v) { Add(key, Held::Float).f = v; }
void CPairRowNode::AddBool(int32_t key, bool v) { Add(key, Held::Bool).b = v; }

void CPairRowNode::AddNode(int32_t key, CScriptNode* node)
{
    Hold(node);
    Add(key, Held::Node).node = node;
}

CPairRowNode::Entry& CPairRowNode::Add(CStaticKey key, Held held)
{
    Entry& e = Add(0, held);
    // The text must not be null here, or PrintEntry would look at the key id, which is 0.
    e.text = key.text ? key.text : "";
    return e;
}

void CPairRowNode::AddInt(CStaticKey key, int32_t v) { Add(key, Held::Int).i = v; }
void CPairRowNode::AddFloat(CStaticKey key, float v) { Add(key, Held::Float).f = v; }
void CPairRowNode::AddBool(CStaticKey key, bool v) { Add(key, Held::Bool).b = v; }

// The block's and its pairs' printing (CBlockNode, CPairNode): a scalar pair and the newline after
// it in one piece, the bytes its token and value nodes would write.
int32_t CPairRowNode::PrintEntry(CStatementReader& writer, const Entry& e, int32_t indent, const char* after)
{
    const char* key = e.text ? e.text : e.key != 0 ? GetTokenText(e.key) : nullptr;
    switch (e.held) {
    case Held::Int: return WriteScalarPair(writer, key, ScalarKind::Int, e.i, 0.0, after);
    case Held::Float: return WriteScalarPair(writer, key, ScalarKind::Real, 0, e.f, after);
    case Held::Bool: return WriteScalarPair(writer, key, ScalarKind::Bool, e.b ? 1 : 0, 0.0, after);
    case Held::Node: break;
    }
    // Follows CPairNode::Print for values that are nodes: key, equals sign, value if there is one,
    // then the line end.
    int32_t r = WriteTokenText(writer, key);
    if (r == 0)
        r = Mark(writer, kTokenEquals);
    if (r == 0 && e.node)
        r = e.node->Print(writer, indent);
    if (r == 0 && after)
        r = WriteTokenBare(writer, after);
    return r;
}

int32_t CPairRowNode::Print(CStatementReader& writer, int32_t indent)
{
    int32_t r = Mark(writer, kTokenOpenBrace);
    if (r != 0)
        return r;
    // The same limits as in CBlockNode::Print, without its test of the first child, because a row
    // holds nothing but pairs.
    const bool spread = indent < 3 && count > 3;
    const char* const after = spread ? LineOf(indent + 1) : nullptr;
    if (spread && (r = NewLine(writer, indent + 1)) != 0)
        return r;
    for (const Piece* piece = first; piece; piece = piece->next)
        for (int32_t i = 0; i < piece->used; ++i)
            if ((r = PrintEntry(writer, piece->Entries()[i], indent + 1, after)) != 0)
                return r;
    return Mark(writer, kTokenCloseBrace);
}
