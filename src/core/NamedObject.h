// The two bases of saved objects: a name with an event handler and a script reader, and the
// writer that describes an object as a node tree.
#pragma once
#include <cstdint>

class CKVEvent;
class CStatementReader;
class CScriptNode;

class CNamedObject {
public:
    CNamedObject();
    explicit CNamedObject(const char* name);
    CNamedObject(const CNamedObject&) = delete;
    CNamedObject& operator=(const CNamedObject&) = delete;

    virtual ~CNamedObject();
    /** 0 not handled, 3 consumed, 1 delete the receiver. */
    virtual int32_t HandleEvent(CKVEvent* event);
    /**
     * Reads the object's block, whose opening brace is consumed, up to and including its closing
     * brace: 0 read, -1 end of input inside the block, -2 a statement it cannot accept (reported).
     * The base reads nothing and answers -2.
     */
    virtual int32_t LoadFromScript(CStatementReader& reader);
    virtual const char* GetName() const { return name; }

    void SetName(const char* newName);

protected:
    char* name = nullptr;  // never null once constructed
};

class CScriptWritable {
public:
    virtual ~CScriptWritable() = default;
    /** A new tree describing the object, reference count 0; the caller owns it. */
    virtual CScriptNode* Write() = 0;
    virtual void Nop(void* argument) { (void)argument; }
};
