// Broken and hostile input: every reader stops cleanly with its error results.
#include <string>

#include "ScriptFixture.h"
#include "core/Point.h"
#include "core/GameDate.h"

namespace {

/** Reads the file statement by statement, handing every block to one of the block readers. */
int32_t ReadEverything(CStatementReader& r)
{
    int32_t statements = 0;
    // The bound turns a reader that stops moving forward into a failed test instead of a hang.
    for (int steps = 0; steps < 100000; ++steps) {
        const int32_t s = r.ReadStatement();
        if (s == -1)
            return statements;
        // ReadStatement leaves a closing brace unread, so without Next the same 0 would come back
        // until the steps run out.
        if (s == 0) {
            r.Next();
            continue;
        }
        if (s != 1)
            continue;
        ++statements;
        if (r.rhs.kind != kTokenOpenBrace)
            continue;
        // The statement count picks the reader, whether or not the block suits it: a block opened
        // by statement 1 goes to ReadIdList, by statement 2 to ReadObjectId. Results are ignored,
        // as the loop reads on from wherever that reader stopped.
        switch (statements % 5) {
        case 0: { CLinkedList<int32_t> l; r.ReadIntList(l); break; }
        case 1: { CLinkedList<CObjectId> l; r.ReadIdList(4, l); break; }
        case 2: { CObjectId id; ReadObjectId(id, r); break; }
        case 3: { CGameDate d; d.Read(r); break; }
        default: { CLinkedList<CDatedObjectId> l; r.ReadDatedIdList(6, l); break; }
        }
    }
    ADD_FAILURE() << "the reader did not reach the end";
    return statements;
}

class ScriptRobustness : public qvtest::ScriptTest {};

TEST_F(ScriptRobustness, BrokenFilesStopCleanly)
{
    // The length 13 keeps the zero bytes in that text, which would otherwise end after its first
    // letter.
    const std::string cases[] = {
        "a = { b = { c = 1",
        "}}}} a = 1 }}}",
        "a = { = = = } { { { x",
        "a",
        "=",
        "a = \"never closed { } ",
        std::string("a\0= {\0 1 \0}\0", 13),
        "a = " + std::string(600, '7') + " b = { " + std::string(700, 'x') + " }",
        "x = { type = 99999 id = -5 type = abc } y = { year = -9 month = 99 day = x }",
        "l = { year = 1936 } } 5 } 6",
        "\xA4I\n\xA4\xA4\xA4 a = 1",
        "d = { 1 2 3 \x80\xff\xfe = }",
        "q = { \xA4IF unset\n x = 1 }",
    };
    for (const std::string& text : cases) {
        CStatementReader* r = OpenReader(text);
        ReadEverything(*r);
        EXPECT_EQ(r->Peek().kind, kTokenEnd);
        EXPECT_FALSE(r->Next());
        delete r;
    }
    std::string garbage;
    // The fixed seed gives the same bytes on every run. The product wraps at 32 bits and the top
    // byte is used: the first step gives 3554416254, which shifted by 24 is 211.
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>(seed >> 24);
    }
    CStatementReader* r = OpenReader(garbage);
    ReadEverything(*r);
    EXPECT_EQ(r->Peek().kind, kTokenEnd);
    delete r;
}

}  // namespace
