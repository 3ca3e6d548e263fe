// Reading and writing a large generated script file, in bytes per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "scenario/ScriptWriter.h"

namespace {

constexpr int kProvinces = 20000;

// Builds one tree with scalar values of several kinds, a bare list and nested blocks. It gives the
// 13 statements ReadAll must count: the outer pair, four scalars, the list, the date with its
// three parts, and three for the object id. Adding or removing a pair here means changing
// kStatementsPerProvince too.
CScriptNode* Province(int i)
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyId, new CIntNode(i)));
    block->AddChild(new CPairNode(233, new CStringNode("Province of the generated world")));
    block->AddChild(new CPairNode(kKeyX, new CFloatNode(float(i) * 0.25f)));
    block->AddChild(new CPairNode(kKeyYes, new CBoolNode(i % 2 == 0)));
    CBlockNode* list = new CBlockNode;
    // Eight consecutive numbers per province, with no overlap between provinces: i = 2 gives 16 to
    // 23, and i = 3 starts at 24.
    for (int k = 0; k < 8; ++k)
        list->AddChild(new CIntNode(i * 8 + k));
    block->AddChild(new CPairNode(94, list));
    CBlockNode* date = new CBlockNode;
    date->AddChild(new CPairNode(kKeyYear, new CIntNode(1936)));
    // The token ids repeat every twelve provinces: i = 13 gives 254 + 1 = 255.
    date->AddChild(new CPairNode(kKeyMonth, new CTokenNode(254 + i % 12)));
    date->AddChild(new CPairNode(kKeyDay, new CIntNode(i % 30)));
    block->AddChild(new CPairNode(1396, date));
    block->AddChild(new CPairNode(kKeyProvince, CObjectId(4, uint32_t(i)).MakeNode()));
    return new CPairNode(kKeyProvince, block);
}

std::string Path(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The trees are made once: the writer's figure is for writing a tree a game already holds.
class ProvinceTrees {
public:
    ProvinceTrees()
    {
        trees.reserve(kProvinces);
        for (int i = 0; i < kProvinces; ++i)
            trees.push_back(Province(i));
    }
    ~ProvinceTrees()
    {
        for (CScriptNode* tree : trees)
            delete tree;
    }
    // The vector holds raw pointers that the destructor deletes, so a copy would delete the same
    // trees a second time.
    ProvinceTrees(const ProvinceTrees&) = delete;
    ProvinceTrees& operator=(const ProvinceTrees&) = delete;

    size_t WriteFile(const std::string& path) const
    {
        {
            // The inner scope destroys the writer before the size is asked for; bytes still
            // buffered at that point would be missing from the figure.
            CStatementReader writer(path.c_str(), "w");
            const ScriptToken newline = ScriptToken::FromTokenId(kTokenNewline);
            for (CScriptNode* tree : trees) {
                PrintNodeTree(writer, tree);
                WriteToken(writer, newline);
            }
        }
        return std::filesystem::file_size(path);
    }

private:
    std::vector<CScriptNode*> trees;
};

// For the benchmarks that only need the file: the trees are built, written and freed before their
// timed loops start.
size_t WriteFile(const std::string& path)
{
    const ProvinceTrees trees;
    return trees.WriteFile(path);
}

// The statements read; -1 when the blocks do not balance.
int64_t ReadAll(CStatementReader& r)
{
    // Counts the blocks still open. Only the final value is checked, and it must be back at zero
    // when ReadStatement returns -1.
    int depth = 0;
    int64_t statements = 0;
    for (;;) {
        const int32_t s = r.ReadStatement();
        if (s == -1)
            break;
        if (s == 0) {
            r.Next();
            --depth;
        } else if (s == 1 && r.rhs.kind == kTokenOpenBrace) {
            ++statements;
            // Key 94 is the bare number list from Province. ReadIntList takes the whole block
            // including its end, so depth stays as it is and the list counts as one statement.
            if (r.lhs.kind == 94) {
                CLinkedList<int32_t> list;
                r.ReadIntList(list);
                benchmark::DoNotOptimize(list.count);
            } else {
                ++depth;
            }
        } else {
            ++statements;
            // Each scalar's text is converted, strings included, so the reading figure contains
            // number parsing; DoNotOptimize keeps the unused result from being dropped.
            benchmark::DoNotOptimize(TextToReal(r.rhs.text));
        }
    }
    return depth == 0 ? statements : -1;
}

// Every province block holds the same number of statements.
constexpr int64_t kStatementsPerProvince = 13;

void BM_WriteScript(benchmark::State& state)
{
    BuildKeywordMap();
    const std::string path = Path("qv-bench-write.txt");
    const ProvinceTrees trees;
    const size_t once = trees.WriteFile(path);
    {
        // The untimed first write is read back in its own scope, so the reader is gone before the
        // loop writes to the same path.
        CStatementReader reader(path.c_str(), "r");
        // 13 * 20000 = 260000 statements are expected; the -1 for unbalanced blocks fails this
        // comparison as well.
        if (once == 0 || ReadAll(reader) != kStatementsPerProvince * kProvinces) {
            state.SkipWithError("the written file does not read back whole");
            return;
        }
    }
    size_t bytes = 0;
    for (auto _ : state)
        bytes += trees.WriteFile(path);
    state.SetBytesProcessed(int64_t(bytes));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteScript)->Unit(benchmark::kMillisecond);

void BM_ReadScript(benchmark::State& state)
{
    BuildKeywordMap();
    const std::string path = Path("qv-bench-read.txt");
    const size_t size = WriteFile(path);
    for (auto _ : state) {
        // A new reader for each pass starts at the top of the file, so opening and closing are
        // part of the time.
        CStatementReader reader(path.c_str(), "r");
        if (ReadAll(reader) != kStatementsPerProvince * kProvinces) {
            state.SkipWithError("the file did not read whole");
            // Leaves the loop rather than the function, so the temporary file is still removed.
            break;
        }
    }
    state.SetBytesProcessed(int64_t(size) * int64_t(state.iterations()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadScript)->Unit(benchmark::kMillisecond);

// The yardstick: the same bytes read and written again as a plain block copy.
void BM_PlainCopyOfTheSameBytes(benchmark::State& state)
{
    BuildKeywordMap();
    const std::string from = Path("qv-bench-copy-from.txt");
    const std::string to = Path("qv-bench-copy-to.txt");
    const size_t size = WriteFile(from);
    std::vector<char> block(1 << 16);
    size_t bytes = 0;
    for (auto _ : state) {
        // Binary mode on both sides keeps the byte count equal to the file size even where text
        // mode translates line ends.
        FILE* in = std::fopen(from.c_str(), "rb");
        FILE* out = std::fopen(to.c_str(), "wb");
        // Sums what fwrite accepted, not what fread delivered, so a short write shows. If either
        // file fails to open it stays 0 and the comparison with size fails.
        size_t copied = 0;
        if (in && out)
            for (size_t n; (n = std::fread(block.data(), 1, block.size(), in)) > 0;)
                copied += std::fwrite(block.data(), 1, n, out);
        if (in)
            std::fclose(in);
        if (out)
            std::fclose(out);
        if (copied != size) {
            state.SkipWithError("the copy is short");
            break;
        }
        bytes += copied;
    }
    state.SetBytesProcessed(int64_t(bytes));
    std::filesystem::remove(from);
    std::filesystem::remove(to);
}
BENCHMARK(BM_PlainCopyOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
