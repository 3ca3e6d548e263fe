// Reference-counted trees of script nodes: saved classes build them, the writer prints them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CStatementReader;
class CContainerNode;
class CBlockNode;
class CPairNode;
class CTwoChildNode;

inline constexpr int32_t kNodeBlock = 2;
inline constexpr int32_t kNodeInt = 4;
inline constexpr int32_t kNodeFloat = 5;
inline constexpr int32_t kNodeBool = 6;
inline constexpr int32_t kNodeString = 7;
inline constexpr int32_t kNodeToken = 10;
inline constexpr int32_t kNodePair = 13;
inline constexpr int32_t kNodeTwoChild = 15;
inline constexpr int32_t kNodePairRow = 16;

/**
 * While one lives on this thread, new script nodes and the list entries of their blocks are taken
 * in turn from one reserved region instead of the free store, and the region starts over each
 * time every node taken from it has been freed: the save builds a tree of each block, prints it
 * and frees it, a few hundred thousand small records. The region's pages go back when the last
 * batch ends with nothing of it alive. A node that outlives its batch stays valid.
 */
class CScriptNodeBatch {
public:
    CScriptNodeBatch();
    ~CScriptNodeBatch();
    CScriptNodeBatch(const CScriptNodeBatch&) = delete;
    CScriptNodeBatch& operator=(const CScriptNodeBatch&) = delete;

    /** The region's pages go back now if nothing of it is alive: before a part of the save
     *  that takes much memory of its own, so that the two do not add up. */
    static void GivePagesBack();
    /** Records of the region not yet freed (for tests). */
    static int64_t LiveRecords();
    /** Whether the record came from the region (for tests). */
    static bool FromRegion(const void* p);
};

class CScriptNode {
public:
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, size_t size);

    explicit CScriptNode(int32_t nodeKind) : kind(nodeKind) {}
    CScriptNode(const CScriptNode&) = delete;
    CScriptNode& operator=(const CScriptNode&) = delete;

    virtual ~CScriptNode() = default;
    virtual int32_t GetTokenId() const { return 0; }
    virtual int32_t GetInt() const { return 0; }
    virtual float GetFloat() const { return 0.0f; }
    virtual bool GetBool() const { return false; }
    virtual const char* GetString() const { return ""; }
    virtual CContainerNode* AsContainer() { return nullptr; }
    virtual CBlockNode* AsBlock() { return nullptr; }
    virtual void* ReservedPointer1() { return nullptr; }
    virtual CScriptNode* GetKey() { return nullptr; }
    virtual const char* GetKeyText();
    virtual const CObjectId& GetId() const;
    virtual void* ReservedPointer2() { return nullptr; }
    virtual void* ReservedPointer3() { return nullptr; }
    virtual CScriptNode* GetValue() { return this; }
    virtual CScriptNode* SetValue(CScriptNode* value)
    {
        (void)value;
        return nullptr;
    }
    virtual bool AssignFrom(CScriptNode* other)
    {
        (void)other;
        return false;
    }
    virtual bool IsClosed() const { return false; }
    virtual bool IsValue() const { return false; }
    virtual bool IsPair() const { return false; }
    virtual bool IsTwoChild() const { return false; }
    virtual bool ReservedTest1() const { return false; }
    virtual bool ReservedTest2() const { return false; }
    virtual CScriptNode* AsValue() { return nullptr; }
    virtual CPairNode* AsPair() { return nullptr; }
    virtual CTwoChildNode* AsTwoChild() { return nullptr; }
    virtual void* ReservedPointer4() { return nullptr; }
    virtual void* ReservedPointer5(void* argument)
    {
        (void)argument;
        return nullptr;
    }
    /** Writes the node through the writer's open file: 0, or -2 at the first failed write. */
    virtual int32_t Print(CStatementReader& writer, int32_t indent)
    {
        (void)writer;
        (void)indent;
        return 0;
    }
    virtual CScriptNode* Clone() const { return new CScriptNode(kind); }
    virtual CScriptNode* Lookup(void* argument)
    {
        (void)argument;
        return this;
    }
    virtual CScriptNode* LookupAll(void* argument) { return Lookup(argument); }

    /** A parent takes a reference. */
    static void Hold(CScriptNode* node)
    {
        if (node)
            ++node->references;
    }
    /** A parent lets go; the node is deleted when no parent holds it. */
    static void Release(CScriptNode* node)
    {
        if (node && --node->references <= 0)
            delete node;
    }

    int32_t kind;
    int32_t references = 0;
};

class CValueNode : public CScriptNode {
public:
    using CScriptNode::CScriptNode;
    bool IsValue() const override { return true; }
    CScriptNode* AsValue() override { return this; }
};

class CIntNode : public CValueNode {
public:
    explicit CIntNode(int32_t v) : CValueNode(kNodeInt), value(v) {}
    int32_t GetInt() const override { return value; }
    bool AssignFrom(CScriptNode* other) override;
    int32_t Print(CStatementReader& writer, int32_t indent) override;
    CScriptNode* Clone() const override { return new CIntNode(value); }
    int32_t value;
};

class CFloatNode : public CValueNode {
public:
    explicit CFloatNode(float v) : CValueNode(kNodeFloat), value(v) {}
    float GetFloat() const override { return value; }
    bool AssignFrom(CScriptNode* other) override;
    int32_t Print(CStatementReader& writer, int32_t indent) override;
    CScriptNode* Clone() const override { return new CFloatNode(value); }
    float value;
};

class CBoolNode : public CValueNode {
public:
    explicit CBoolNode(bool v) : CValueNode(kNodeBool), value(v ? 1 : 0) {}
    bool GetBool() const override { return value != 0; }
    bool AssignFrom(CScriptNode* other) override;
    int32_t Print(CStatementReader& writer, int32_t indent) override;
    CScriptNode* Clone() const override { return new CBoolNode(value != 0); }
    uint8_t value;
};

class CStringNode : public CValueNode {
public:
    explicit CStringNode(const char* t);
    ~CStringNode() override;
    const char* GetString() const override { return text; }
    bool AssignFrom(CScriptNode* other) override;
    /** Quotes inside the text are written as apostrophes, so that it reads back as one text. */
    int32_t Print(CStatementReader& writer, int32_t indent) override;
    CScriptNode* Clone() const override { return new CStringNode(text); }
    virtual void SetText(const char* t);
    char* text = nullptr;
};

class CTokenNode : public CValueNode {
public:
    /** A keyword. */
    explicit CTokenNode(int32_t id) : CValueNode(kNodeToken), tokenId(id) {}
    /** A word of its own (id 0). */
    explicit CTokenNode(const char* t);
    ~CTokenNode() override;
    int32_t GetTokenId() const override { return tokenId; }
    CScriptNode* GetKey() override { return this; }
    const char* GetKeyText() override { return text; }
    void* ReservedPointer2() override { return nullptr; }
    int32_t Print(CStatementReader& writer, int32_t indent) override;
    CScriptNode* Clone() const override;
    int32_t tokenId;
    char* text = nullptr;
    /** The text is a constant's, not the node's own copy (see CStaticKey). */
    bool borrowed = false;
};

class CIdNode : public CTokenNode {
public:
    explicit CIdNode(const CObjectId& objectId);
    const CObjectId& GetId() const override { return id; }
    bool AssignFrom(CScriptNode* other) override;
    /** A country as its tag, anything else as { type = K id = N }. */
    int32_t Print(CStatementReader& writer, int32_t indent) override;
    CScriptNode* Clone() const override { return new CIdNode(id); }
    CObjectId id;
};

class CContainerNode : public CValueNode {
public:
    using CValueNode::CValueNode;
    CContainerNode* AsContainer() override { return this; }
    virtual void* ReservedContainerPointer() { return nullptr; }
    virtual void AppendChild(CScriptNode* node) = 0;
    virtual int32_t GetChildCount() const = 0;
    virtual void RemoveChild(CScriptNode* node) = 0;
    virtual bool HasChild(CScriptNode* node) const = 0;
    virtual void ApplyKeys(CBlockNode* other) = 0;
};

class CBlockNode : public CContainerNode {
public:
    CBlockNode() : CContainerNode(kNodeBlock) {}
    ~CBlockNode() override;
    CBlockNode* AsBlock() override { return this; }
    /** Over tab-indented lines below indent 3 when it holds more than three statements. */
    int32_t Print(CStatementReader& writer, int32_t indent) override;
    /** Shares the children. */
    CScriptNode* Clone() const override;
    void AppendChild(CScriptNode* node) override;
    int32_t GetChildCount() const override { return children.GetCount(); }
    void RemoveChild(CScriptNode* node) override;
    bool HasChild(CScriptNode* node) const override { return node && children.Contains(node); }
    void ApplyKeys(CBlockNode* other) override;

    /** Appends a node; a block given is spliced: its children move here and it is released. */
    void AddChild(CScriptNode* node);

    CLinkedList<CScriptNode*> children;
};

/** A key text that outlives every tree made with it (a literal or a keyword table's entry): a
 *  pair keeps the pointer instead of a copy. */
struct CStaticKey {
    const char* text;
};

class CPairNode : public CScriptNode {
public:
    /** The key becomes a keyword node of that id. */
    CPairNode(int32_t keyId, CScriptNode* value);
    CPairNode(CScriptNode* key, CScriptNode* value);
    CPairNode(CStaticKey key, CScriptNode* value);
    ~CPairNode() override;
    int32_t GetTokenId() const override { return key ? key->GetTokenId() : 0; }
    CScriptNode* GetKey() override { return key; }
    const char* GetKeyText() override { return key ? key->GetKeyText() : nullptr; }
    CScriptNode* GetValue() override { return value; }
    /** Assigns in place when the value can take the node's value (a node nobody holds is then
     * deleted); otherwise the node replaces the value. Returns the value stored. */
    CScriptNode* SetValue(CScriptNode* node) override;
    bool IsPair() const override { return true; }
    CPairNode* AsPair() override { return this; }
    int32_t Print(CStatementReader& writer, int32_t indent) override;
    /** Print, then `after` alone (null for nothing): a block's line end after its pair. */
    int32_t PrintThen(CStatementReader& writer, int32_t indent, const char* after);
    CScriptNode* Clone() const override;
    CScriptNode* key = nullptr;
    CScriptNode* value = nullptr;

private:
    // A keyword or constant key lives in the pair: nearly every pair of a save has one, and no
    // one else holds a pair's key.
    CTokenNode ownKey;
};

class CTwoChildNode : public CScriptNode {
public:
    CTwoChildNode(CScriptNode* a, CScriptNode* b);
    ~CTwoChildNode() override;
    bool IsTwoChild() const override { return true; }
    bool ReservedTest2() const override { return false; }
    CTwoChildNode* AsTwoChild() override { return this; }
    CScriptNode* first;
    CScriptNode* second;
};

/**
 * A block of keyword = value pairs kept as one row of entries instead of a pair, a key and a
 * value node each: printed exactly as the block of pair nodes would be. Only written, never
 * read back as a tree (it has no child nodes to walk).
 */
class CPairRowNode : public CValueNode {
public:
    CPairRowNode() : CValueNode(kNodePairRow) {}
    ~CPairRowNode() override;
    CPairRowNode(const CPairRowNode&) = delete;
    CPairRowNode& operator=(const CPairRowNode&) = delete;
    int32_t Print(CStatementReader& writer, int32_t indent) override;

    void AddInt(int32_t key, int32_t v);
    void AddFloat(int32_t key, float v);
    void AddBool(int32_t key, bool v);
    /** The row holds the node (a null one prints as a key and its equals sign alone). */
    void AddNode(int32_t key, CScriptNode* node);
    /** Keys written as their text, kept rather than copied. */
    void AddInt(CStaticKey key, int32_t v);
    void AddFloat(CStaticKey key, float v);
    void AddBool(CStaticKey key, bool v);
    int32_t GetCount() const { return count; }

private:
    enum class Held : uint8_t { Int, Float, Bool, Node };
    struct Entry {
        int32_t key;
        Held held;
        const char* text;  // the key's text, or null for the keyword `key`
        union {
            int32_t i;
            float f;
            bool b;
            CScriptNode* node;
        };
    };
    // Entries come in pieces below the C library's large requests, each of which would first
    // merge every small record freed so far (the trees of the blocks printed before).
    struct Piece {
        Piece* next;
        int32_t used;
        int32_t room;
        // The entries follow the piece.
        Entry* Entries() { return reinterpret_cast<Entry*>(this + 1); }
        const Entry* Entries() const { return reinterpret_cast<const Entry*>(this + 1); }
    };
    Entry& Add(int32_t key, Held held);
    Entry& Add(CStaticKey key, Held held);
    static int32_t PrintEntry(CStatementReader& writer, const Entry& e, int32_t indent, const char* after);

    Piece* first = nullptr;
    Piece* last = nullptr;
    int32_t count = 0;
};

/** Prints first = second; the pair printer holds its key and value through one. */
class CAssignmentNode : public CTwoChildNode {
public:
    using CTwoChildNode::CTwoChildNode;
    int32_t Print(CStatementReader& writer, int32_t indent) override;
};
