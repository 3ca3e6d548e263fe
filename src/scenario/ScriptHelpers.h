// Small helpers shared by the readers and writers of game files.
#pragma once
#include <cstdint>

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"
#include "core/GameDate.h"

/** The keyword id of a word, looked up once per call site through a static. */
#define QV_KW(word)                                                     \
    ([]() {                                                             \
        static const int32_t id = (BuildKeywordMap(), LookupKeywordId(word)); \
        return id;                                                      \
    }())

/** Consumes the rest of a block whose opening brace was read; false at the end of input. */
bool SkipScriptBlock(CStatementReader& reader);
/** The last statement's value is the keyword yes. */
inline bool ValueIsYes(const CStatementReader& reader) { return reader.rhs.kind == kKeyYes; }
inline bool ValueIsNumber(const CStatementReader& reader) { return reader.rhs.kind == kTokenNumber; }
inline bool ValueIsBlock(const CStatementReader& reader) { return reader.rhs.kind == kTokenOpenBrace; }
/** A quoted text or a word that is no keyword. */
inline bool ValueIsText(const CStatementReader& reader) { return reader.rhs.kind == kTokenText; }

void AddIntPair(CBlockNode* block, int32_t key, int32_t value);
void AddFloatPair(CBlockNode* block, int32_t key, float value);
void AddBoolPair(CBlockNode* block, int32_t key, bool value);
void AddStringPair(CBlockNode* block, int32_t key, const char* value);
void AddTokenPair(CBlockNode* block, int32_t key, int32_t tokenId);
void AddCountryPair(CBlockNode* block, int32_t key, uint32_t countryId);
void AddDatePair(CBlockNode* block, int32_t key, const CGameDate& date);
void AddNodePair(CBlockNode* block, int32_t key, CScriptNode* value);
/** Copies at most size - 1 bytes and terminates. */
void CopyText(char* out, int32_t size, const char* text);
