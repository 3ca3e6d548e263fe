#include "core/ScriptNode.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "core/NamedObject.h"
#include "core/Point.h"
#include "country/CountryTags.h"
#include "scenario/ScriptWriter.h"

namespace {

using qvtest::ReadFile;

CBlockNode* Pairs(int n)
{
    const int32_t keys[] = {kKeyX, kKeyY, kKeyDay, kKeyHour, kKeyYear, kKeyMonth};
    CBlockNode* block = new CBlockNode;
    for (int i = 0; i < n; ++i)
        block->AddChild(new CPairNode(keys[i], new CIntNode(i + 1)));
    return block;
}

/** Wraps a value in a pair of the given key, n levels deep. */
CScriptNode* Nest(int levels, CScriptNode* inner)
{
    for (int i = 0; i < levels; ++i) {
        CBlockNode* block = Pairs(3);
        block->AddChild(new CPairNode(kKeyProvince, inner));
        inner = block;
    }
    return inner;
}

class ScriptWriter : public qvtest::ScriptTest {
protected:
    /** Prints each tree (deleting it) on a line of its own and returns the file's bytes. */
    std::string Print(std::initializer_list<CScriptNode*> trees)
    {
        {
            CStatementReader writer("out.txt", "w");
            for (CScriptNode* tree : trees) {
                EXPECT_EQ(PrintNodeTree(writer, tree), 0);
                EXPECT_EQ(WriteToken(writer, ScriptToken::FromTokenId(kTokenNewline)), 0);
                delete tree;
            }
        }
        return ReadFile("out.txt");
    }
    static std::string Golden(const char* name)
    {
        return ReadFile(std::string(QV_SOURCE_DIR) + "/tests/core/golden/" + name);
    }
};

TEST_F(ScriptWriter, BlockLayout)
{
    const std::string out = Print({
        new CPairNode(kKeyProvince, Pairs(3)),
        new CPairNode(kKeyProvince, Pairs(4)),
        new CPairNode(kKeyProvince, Nest(4, new CIntNode(9))),
    });
    EXPECT_EQ(out, Golden("layout.txt"));
}

TEST_F(ScriptWriter, ListsAndValues)
{
    CBlockNode* list = new CBlockNode;
    for (int i = 0; i < 6; ++i)
        list->AddChild(new CIntNode(i * 10));
    CBlockNode* values = new CBlockNode;
    values->AddChild(new CPairNode(kKeyX, new CFloatNode(1.0f)));
    values->AddChild(new CPairNode(kKeyY, new CFloatNode(2.5f)));
    values->AddChild(new CPairNode(kKeyDay, new CFloatNode(-3.0f)));
    values->AddChild(new CPairNode(kKeyHour, new CFloatNode(3e9f)));
    values->AddChild(new CPairNode(kKeyYes, new CBoolNode(true)));
    values->AddChild(new CPairNode(kKeyNo, new CBoolNode(false)));
    values->AddChild(new CPairNode(1000, new CStringNode("Say \"hi\"")));
    values->AddChild(new CPairNode(new CTokenNode("own_word"), new CTokenNode(1000)));
    values->AddChild(new CPairNode(kKeyId, CObjectId(4, 17).MakeNode()));
    values->AddChild(new CPairNode(kKeyId, CObjectId(3, 3).MakeNode()));
    values->AddChild(new CPairNode(kKeyId, CObjectId(3, 344).MakeNode()));
    values->AddChild(new CPairNode(kKeyId, CObjectId(0xFFFF, 0xFFFFFFFF).MakeNode()));
    CPoint point{3, -4};
    values->AddChild(new CPairNode(kKeyProvince, point.Write()));
    const std::string out = Print({new CPairNode(kKeyProvince, list), values});
    EXPECT_EQ(out, Golden("values.txt"));
}

TEST_F(ScriptWriter, WriteReadWriteGivesTheSameBytes)
{
    const std::string first = Golden("values.txt") + Golden("layout.txt");
    qvtest::WriteFile("in.txt", first);
    // Read every statement back into a tree of the same shape and write it again.
    std::function<CScriptNode*(CStatementReader&)> readBlock = [&](CStatementReader& r) -> CScriptNode* {
        CBlockNode* block = new CBlockNode;
        for (;;) {
            const ScriptToken& next = r.Peek();
            if (next.kind == kTokenCloseBrace || next.kind == kTokenEnd) {
                r.Next();
                return block;
            }
            if (next.kind == kTokenOpenBrace) {  // a bare block stays one child
                r.Next();
                block->AppendChild(readBlock(r));
                continue;
            }
            if (next.kind == kTokenNumber) {
                r.Next();
                block->AddChild(new CIntNode(TextToInt(r.lexer->token.text)));
                continue;
            }
            EXPECT_EQ(r.ReadStatement(), 1);
            CScriptNode* key = r.lhs.kind == kTokenText ? new CTokenNode(r.lhs.text) : new CTokenNode(r.lhs.kind);
            CScriptNode* value = nullptr;
            if (r.rhs.kind == kTokenOpenBrace)
                value = readBlock(r);
            else if (r.rhs.kind == kTokenText && std::string(r.rhs.text) != "GER")
                value = new CStringNode(r.rhs.text);
            else
                value = new CTokenNode(r.rhs.text);
            block->AddChild(new CPairNode(key, value));
        }
    };
    CStatementReader reader("in.txt", "r");
    CScriptNode* all = readBlock(reader);
    {
        CStatementReader writer("again.txt", "w");
        for (auto* n = all->AsBlock()->children.head; n; n = n->next) {
            ASSERT_EQ(n->value->Print(writer, 0), 0);
            WriteToken(writer, ScriptToken::FromTokenId(kTokenNewline));
        }
    }
    delete all;
    EXPECT_EQ(ReadFile("again.txt"), first);
}

namespace {
// Every token kind through every output call, numbers at their edges, texts beyond a token's
// 511 characters, and every printer class.
void WriteEveryKind(CStatementReader& w)
{
    const ScriptToken tokens[] = {
        ScriptToken::FromInt(0), ScriptToken::FromInt(-2147483647 - 1), ScriptToken::FromInt(2147483647),
        ScriptToken::FromReal(0.1), ScriptToken::FromReal(-0.0), ScriptToken::FromReal(2.0),
        ScriptToken::FromReal(-3.99995), ScriptToken::FromReal(1e10), ScriptToken::FromReal(-2147483648.0),
        ScriptToken::FromReal(2147483648.0), ScriptToken::FromReal(3e300), ScriptToken::FromBool(true),
        ScriptToken::FromBool(false), ScriptToken::FromText("text alone"), ScriptToken::FromText(""),
        ScriptToken(1000, "own"), ScriptToken::FromTokenId(kKeyProvince), ScriptToken::FromTokenId(1689),
    };
    for (const ScriptToken& t : tokens)
        EXPECT_EQ(WriteToken(w, t), 0);
    for (int32_t id = 0; id <= 12; ++id)
        EXPECT_EQ(WriteToken(w, ScriptToken::FromTokenId(id)), 0);
    for (int32_t id = kTokenNumber; id <= kTokenEnd; ++id)
        EXPECT_EQ(WriteToken(w, ScriptToken(id, "k")), 0);
    EXPECT_EQ(WriteTokenRepeated(w, ScriptToken::FromTokenId(kTokenTab), 3), 0);
    EXPECT_EQ(WriteTokenRepeated(w, ScriptToken::FromInt(7), 2), 0);
    EXPECT_EQ(WriteTokenRepeated(w, ScriptToken::FromInt(8), 0), 0);
    EXPECT_EQ(WriteTokenRepeated(w, ScriptToken::FromInt(9), -1), 0);
    EXPECT_EQ(WriteTokenText(w, nullptr), 0);
    EXPECT_EQ(WriteTokenText(w, "word"), 0);
    EXPECT_EQ(WriteTokenBare(w, nullptr), 0);
    EXPECT_EQ(WriteTokenBare(w, "bare"), 0);
    EXPECT_EQ(WriteQuotedText(w, nullptr), 0);
    EXPECT_EQ(WriteQuotedText(w, "a \"b\" c"), 0);
    std::string longText(700, 'x');
    for (size_t i = 0; i < longText.size(); i += 37)
        longText[i] = '"';
    EXPECT_EQ(WriteQuotedText(w, longText.c_str()), 0);
    EXPECT_EQ(WriteToken(w, ScriptToken::FromTokenId(kTokenNewline)), 0);

    CBlockNode* block = new CBlockNode;
    for (int32_t v : {0, -1, 2147483647, -2147483647 - 1})
        block->AddChild(new CPairNode(kKeyX, new CIntNode(v)));
    for (float v : {0.0f, -0.0f, 0.1f, -0.5f, 1e-5f, 2.5f, 3e9f, -3e38f, 16777217.0f})
        block->AddChild(new CPairNode(kKeyY, new CFloatNode(v)));
    block->AddChild(new CPairNode(kKeyYes, new CBoolNode(true)));
    block->AddChild(new CPairNode(kKeyNo, new CBoolNode(false)));
    block->AddChild(new CPairNode(1000, new CStringNode(longText.c_str())));
    block->AddChild(new CPairNode(1000, new CStringNode("")));
    block->AddChild(new CPairNode(new CTokenNode(longText.c_str()), new CTokenNode("")));
    block->AddChild(new CPairNode(new CTokenNode(1689), new CTokenNode(kKeyJanuary)));
    block->AddChild(new CPairNode(kKeyId, CObjectId(0, 0).MakeNode()));
    block->AddChild(new CPairNode(kKeyId, CObjectId(3, 0).MakeNode()));
    block->AddChild(new CPairNode(kKeyId, CObjectId(7, 0x80000000u).MakeNode()));
    block->AddChild(new CAssignmentNode(new CTokenNode(kKeyDay), new CIntNode(3)));
    block->AddChild(new CAssignmentNode(nullptr, nullptr));
    block->AddChild(new CPairNode(kKeyHour, nullptr));
    CBlockNode* list = new CBlockNode;
    for (int i = 0; i < 5; ++i)
        list->AddChild(new CIntNode(i));
    block->AddChild(new CPairNode(kKeyProvince, list));
    block->AddChild(new CPairNode(kKeyProvince, Nest(5, Pairs(6))));
    block->AddChild(new CBlockNode);
    CScriptNode* tree = new CPairNode(kKeyProvince, block);
    EXPECT_EQ(PrintNodeTree(w, tree), 0);
    EXPECT_EQ(PrintNodeTree(w, nullptr), 0);
    EXPECT_EQ(WriteToken(w, ScriptToken::FromTokenId(kTokenNewline)), 0);
    delete tree;
}
}  // namespace

TEST_F(ScriptWriter, EveryTokenKindKeepsItsBytes)
{
    {
        CStatementReader writer("kinds.txt", "w");
        WriteEveryKind(writer);
    }
    const std::string once = ReadFile("kinds.txt");
    EXPECT_EQ(once, Golden("kinds.txt"));
    // Many times over, the file's blocks are written at every offset: the bytes are only repeated.
    {
        CStatementReader writer("many.txt", "w");
        for (int i = 0; i < 97; ++i)
            WriteEveryKind(writer);
    }
    std::string many;
    for (int i = 0; i < 97; ++i)
        many += once;
    EXPECT_EQ(ReadFile("many.txt"), many);
    // A stream that its owner closes has every byte once the writer is gone.
    FILE* stream = std::fopen("stream.txt", "wb");
    ASSERT_NE(stream, nullptr);
    {
        CStatementReader writer(stream, "stream.txt");
        WriteEveryKind(writer);
    }
    std::fputs("after", stream);
    std::fclose(stream);
    EXPECT_EQ(ReadFile("stream.txt"), once + "after");
}

TEST_F(ScriptWriter, FailedWritesStopThePrinter)
{
    CStatementReader fileless;
    CScriptNode* tree = new CPairNode(kKeyProvince, Pairs(5));
    EXPECT_EQ(PrintNodeTree(fileless, tree), -2);
    EXPECT_EQ(WriteTokenText(fileless, "a"), -2);
    EXPECT_EQ(WriteTokenRepeated(fileless, ScriptToken::FromTokenId(kTokenTab), 2), -2);
    // The writer's block reaches the file in large writes: a tree longer than the block meets
    // the failure while printing, and every write after it fails too.
    CBlockNode* big = new CBlockNode;
    for (int i = 0; i < 40000; ++i)
        big->AddChild(new CIntNode(i));
    {
        CStatementReader full("/dev/full", "w");
        ASSERT_NE(full.lexer->file, nullptr);
        EXPECT_EQ(PrintNodeTree(full, tree), 0);  // still in the block
        EXPECT_EQ(PrintNodeTree(full, big), -2);
        EXPECT_EQ(PrintNodeTree(full, tree), -2);
        EXPECT_EQ(WriteTokenText(full, "a"), -2);
        EXPECT_EQ(WriteIntText(full, 1), -2);
        EXPECT_EQ(WriteRealText(full, 1.5), -2);
        EXPECT_EQ(WriteQuotedText(full, "a"), -2);
    }
    delete big;
    delete tree;
}

TEST_F(ScriptWriter, ReferencesAndSplicing)
{
    CBlockNode* target = new CBlockNode;
    target->AddChild(new CIntNode(1));
    CBlockNode* given = new CBlockNode;
    CIntNode* two = new CIntNode(2);
    given->AddChild(two);
    given->AddChild(new CIntNode(3));
    CScriptNode::Hold(given);  // someone else still holds it
    target->AddChild(given);
    EXPECT_EQ(given->GetChildCount(), 0);
    EXPECT_EQ(target->GetChildCount(), 3);
    EXPECT_EQ(two->references, 1);
    EXPECT_TRUE(target->HasChild(two));
    CScriptNode::Release(given);

    CScriptNode* shared = target->Clone();
    EXPECT_EQ(two->references, 2);
    target->RemoveChild(two);
    EXPECT_EQ(two->references, 1);
    EXPECT_EQ(target->GetChildCount(), 2);
    delete target;
    EXPECT_EQ(shared->AsBlock()->GetChildCount(), 3);
    delete shared;

    CIntNode* value = new CIntNode(5);
    CScriptNode::Hold(value);
    CPairNode* pair = new CPairNode(kKeyX, value);
    EXPECT_EQ(pair->SetValue(new CIntNode(8)), value);  // assigned in place
    EXPECT_EQ(value->value, 8);
    EXPECT_STREQ(pair->GetKeyText(), nullptr);
    EXPECT_EQ(pair->GetTokenId(), kKeyX);
    CPairNode* copy = static_cast<CPairNode*>(pair->Clone());
    delete pair;
    EXPECT_EQ(value->references, 1);  // ours is left
    CScriptNode::Release(value);
    EXPECT_EQ(copy->GetValue()->GetInt(), 8);
    // A value that can take the new one's value keeps its place; a block cannot, and is replaced.
    EXPECT_EQ(copy->SetValue(new CBlockNode)->GetInt(), 0);  // the carrier is deleted
    CIntNode* kept = new CIntNode(3);
    CScriptNode::Hold(kept);
    EXPECT_EQ(copy->SetValue(kept)->GetInt(), 3);
    EXPECT_EQ(kept->references, 1);  // held elsewhere, so left alive
    CScriptNode::Release(kept);
    CPairNode* holder = new CPairNode(kKeyX, new CBlockNode);
    CStringNode* text = new CStringNode("t");
    EXPECT_EQ(holder->SetValue(text), text);
    EXPECT_EQ(text->references, 1);
    delete holder;
    delete copy;

    CStringNode own("abc");
    own.SetText(own.text);  // its own text
    EXPECT_STREQ(own.GetString(), "abc");
    CIdNode id(CObjectId(4, 2));
    CIdNode other(CObjectId(6, 9));
    EXPECT_TRUE(id.AssignFrom(&other));
    EXPECT_EQ(id.GetId(), CObjectId(6, 9));
    EXPECT_EQ(id.GetTokenId(), kKeyId);
}

// A row of pairs prints as the block of pair nodes it stands for, at every depth (a block spreads
// over lines only above depth 3 and past three statements) and for every kind of value.
TEST_F(ScriptWriter, PairRowPrintsAsItsBlockOfPairs)
{
    struct Value {
        char kind;  // i int, f float, b bool, r a row of two ints, n no node
        double number;
    };
    const std::vector<std::vector<Value>> rows = {
        {},
        {{'i', 7}},
        {{'f', 0.1}, {'b', 1}, {'b', 0}},
        {{'i', -2147483647.0 - 1}, {'f', -3e9}, {'b', 1}, {'i', 0}},
        {{'r', 0}, {'f', 16777217.0}, {'n', 0}, {'i', 2}, {'f', -0.0}},
        {{'f', 2.5}, {'f', 1e-5}, {'r', 0}, {'i', 1}, {'i', 2}, {'i', 3}},
        // words as keys (a tag, an empty word, no keyword at all), each kind of value after them
        {{'t', 5}, {'e', 0.25}, {'z', 1}, {'t', -7}},
        // longer than the writer's block: pairs cut at its ends
        std::vector<Value>(9000, Value{'f', 1234567.125}),
    };
    const int32_t keyTable[] = {kKeyX, kKeyY, 1000, kKeyHour, 1689, kKeyDay};
    auto keyOf = [&](size_t i) { return keyTable[i % 6]; };
    auto asRow = [&](const std::vector<Value>& values) {
        auto* row = new CPairRowNode;
        for (size_t i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            if (v.kind == 'i')
                row->AddInt(keyOf(i), int32_t(v.number));
            else if (v.kind == 'f')
                row->AddFloat(keyOf(i), float(v.number));
            else if (v.kind == 'b')
                row->AddBool(keyOf(i), v.number != 0);
            else if (v.kind == 't')
                row->AddInt(CStaticKey{"GER"}, int32_t(v.number));
            else if (v.kind == 'e')
                row->AddFloat(CStaticKey{""}, float(v.number));
            else if (v.kind == 'z')
                row->AddBool(0, v.number != 0);
            else if (v.kind == 'n')
                row->AddNode(keyOf(i), nullptr);
            else {
                auto* inner = new CPairRowNode;
                inner->AddInt(kKeyX, 4);
                inner->AddInt(kKeyY, 5);
                row->AddNode(keyOf(i), inner);
            }
        }
        EXPECT_EQ(row->GetCount(), int32_t(values.size()));
        return row;
    };
    auto asBlock = [&](const std::vector<Value>& values) {
        auto* block = new CBlockNode;
        for (size_t i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            CScriptNode* value = nullptr;
            if (v.kind == 'i')
                value = new CIntNode(int32_t(v.number));
            else if (v.kind == 'f')
                value = new CFloatNode(float(v.number));
            else if (v.kind == 'b' || v.kind == 'z')
                value = new CBoolNode(v.number != 0);
            else if (v.kind == 't')
                value = new CIntNode(int32_t(v.number));
            else if (v.kind == 'e')
                value = new CFloatNode(float(v.number));
            else if (v.kind == 'r') {
                auto* inner = new CBlockNode;
                inner->AddChild(new CPairNode(kKeyX, new CIntNode(4)));
                inner->AddChild(new CPairNode(kKeyY, new CIntNode(5)));
                value = inner;
            }
            if (v.kind == 't')
                block->AddChild(new CPairNode(new CTokenNode("GER"), value));
            else if (v.kind == 'e')
                block->AddChild(new CPairNode(CStaticKey{""}, value));
            else
                block->AddChild(new CPairNode(v.kind == 'z' ? 0 : keyOf(i), value));
        }
        return block;
    };
    for (size_t r = 0; r < rows.size(); ++r)
        for (int depth = 0; depth <= 4; ++depth) {
            SCOPED_TRACE(testing::Message() << "row " << r << " at depth " << depth);
            const std::string byRow = Print({new CPairNode(kKeyProvince, depth ? Nest(depth, asRow(rows[r])) : asRow(rows[r]))});
            const std::string byBlock = Print({new CPairNode(kKeyProvince, depth ? Nest(depth, asBlock(rows[r])) : asBlock(rows[r]))});
            EXPECT_EQ(byRow, byBlock);
        }
    // A row held elsewhere outlives the pair that printed it; a failed write stops it.
    CPairRowNode* held = asRow(rows[3]);
    CScriptNode::Hold(held);
    delete new CPairNode(kKeyX, held);
    EXPECT_EQ(held->references, 1);
    CStatementReader fileless;
    EXPECT_EQ(PrintNodeTree(fileless, held), -2);
    CScriptNode::Release(held);
    // A long row meets a full disk at the block's end and stops there.
    CPairRowNode* longRow = asRow(rows.back());
    {
        CStatementReader full("/dev/full", "w");
        ASSERT_NE(full.lexer->file, nullptr);
        EXPECT_EQ(PrintNodeTree(full, longRow), -2);
        EXPECT_EQ(WriteScalarPair(full, "x", ScalarKind::Int, 1, 0.0, nullptr), -2);
    }
    delete longRow;
}

// Nodes and their blocks' entries made in a batch come from its region, which starts over once
// all of them are freed; one that outlives the batch stays whole; past the region's end, and
// outside a batch, they come from the free store, and any mix of them frees alike.
TEST_F(ScriptWriter, BatchRegionStartsOverAndKeepsWhatOutlivesIt)
{
    ASSERT_EQ(CScriptNodeBatch::LiveRecords(), 0);
    CScriptNode* before = new CIntNode(1);
    EXPECT_FALSE(CScriptNodeBatch::FromRegion(before));
    const void* first = nullptr;
    CScriptNode* kept = nullptr;
    {
        const CScriptNodeBatch batch;
        CBlockNode* tree = Pairs(4);
        first = tree;
        EXPECT_TRUE(CScriptNodeBatch::FromRegion(tree));
        EXPECT_TRUE(CScriptNodeBatch::FromRegion(tree->children.head));
        tree->AddChild(before);  // made outside, freed with the tree into the free store
        EXPECT_GT(CScriptNodeBatch::LiveRecords(), 0);
        delete tree;
        EXPECT_EQ(CScriptNodeBatch::LiveRecords(), 0);
        {
            const CScriptNodeBatch inner;
            CBlockNode* again = Pairs(2);
            EXPECT_EQ(static_cast<const void*>(again), first);  // the region started over
            kept = again->children.head->value;
            CScriptNode::Hold(kept);
            delete again;
        }
        EXPECT_EQ(CScriptNodeBatch::LiveRecords(), 2);  // the pair and its value
        CBlockNode* next = Pairs(1);  // the region goes on past what is alive
        EXPECT_NE(static_cast<const void*>(next), first);
        delete next;
        CScriptNodeBatch::GivePagesBack();  // refused while something lives there
        EXPECT_EQ(kept->GetValue()->GetInt(), 1);
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetValue()->GetInt(), 1);
    EXPECT_EQ(Print({kept}), "x = 1 \n");
    EXPECT_EQ(CScriptNodeBatch::LiveRecords(), 0);
    {
        // Pages given back in a batch come back zeroed and whole for the next tree.
        const CScriptNodeBatch batch;
        CScriptNodeBatch::GivePagesBack();
        CBlockNode* fresh = Pairs(3);
        EXPECT_EQ(static_cast<const void*>(fresh), first);
        EXPECT_EQ(Print({fresh}), "{ x = 1 y = 2 day = 3 } \n");
    }
    CScriptNode* after = new CIntNode(2);
    EXPECT_FALSE(CScriptNodeBatch::FromRegion(after));
    delete after;

    // A tree larger than the region: the rest from the free store, printed and freed alike.
    std::string byBatch;
    {
        const CScriptNodeBatch batch;
        CBlockNode* big = new CBlockNode;
        for (int i = 0; i < 400000; ++i)
            big->AddChild(new CIntNode(i));
        EXPECT_TRUE(CScriptNodeBatch::FromRegion(big->children.head->value));
        EXPECT_FALSE(CScriptNodeBatch::FromRegion(big->children.tail->value));
        byBatch = Print({big});
        EXPECT_EQ(CScriptNodeBatch::LiveRecords(), 0);
    }
    CBlockNode* plain = new CBlockNode;
    for (int i = 0; i < 400000; ++i)
        plain->AddChild(new CIntNode(i));
    EXPECT_EQ(byBatch, Print({plain}));
}

class Named : public CNamedObject {
public:
    using CNamedObject::CNamedObject;
};

TEST(NamedObject, NamesAndTheBaseReader)
{
    Named empty;
    ASSERT_NE(empty.GetName(), nullptr);
    EXPECT_STREQ(empty.GetName(), "");
    Named named("Berlin");
    named.SetName(named.GetName());
    EXPECT_STREQ(named.GetName(), "Berlin");
    named.SetName("Paris");
    EXPECT_STREQ(named.GetName(), "Paris");
    EXPECT_EQ(named.HandleEvent(nullptr), 0);
    CStatementReader reader;
    EXPECT_EQ(named.LoadFromScript(reader), -2);
}

}  // namespace
