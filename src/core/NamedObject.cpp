/*
 * Gives each object its own heap copy of its name, which SetName replaces and the destructor
 * frees; the base event and script handlers only return fixed answers.
 */
#include "core/NamedObject.h"

#include <cstring>

namespace {
char* CopyName(const char* text)
{
    // Null becomes an allocated empty text, so delete[] fits every name.
    if (!text)
        text = "";
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}
}  // namespace

CNamedObject::CNamedObject() : name(CopyName("")) {}

CNamedObject::CNamedObject(const char* newName) : name(CopyName(newName)) {}

CNamedObject::~CNamedObject()
{
    delete[] name;
    name = nullptr;
}

int32_t CNamedObject::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}

int32_t CNamedObject::LoadFromScript(CStatementReader& reader)
{
    (void)reader;
    return -2;
}

void CNamedObject::SetName(const char* newName)
{
    char* copy = CopyName(newName);  // first: the new name may be our own text
    delete[] name;
    name = copy;
}
