// Feeds arbitrary bytes, as the body of a saved game's eyr block, to the ledger's reader: the history
// page's rows, the older graph blocks and whatever else a file holds; a cut file must never crash.
#include <cstdint>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "FuzzGameFolder.h"
#include "ledger/LedgerWindow.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("eyr-fuzz", false);  // the debug log goes here
    BuildKeywordMap();
    ValidationSwitch = true;  // report and go on; without it a report ends the process
    ErrorDialogSwitch = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qvfuzz::TrimLogEvery(1000);
    if (!qvfuzz::WriteInput("eyr.txt", data, size))
        return 0;
    CLedgerWindow book;
    CStatementReader reader("eyr.txt", "r");
    // The block reader, after the block's opening brace, reads to its closing one.
    if (book.ReadEyrBlock(reader) == 0) {
        // What was read must write back; the node tree goes with its last holder.
        CScriptNode* written = book.WriteEyrBlock();
        CScriptNode::Hold(written);
        CScriptNode::Release(written);
    }
    return 0;
}
