/*
 * Exercises a name tree that maps case-insensitive keys to value pointers, with most weight on who
 * releases a value and when. Add, RemoveAll and the destructor leave values alone, while Set
 * deletes the value it replaces and Clear deletes what it drops. Between BeginBulk and EndBulk,
 * Add only queues its pairs; EndBulk then builds a balanced tree from them. Stack values are
 * therefore used only where nothing deletes them, and heap values with a death counter where
 * something must.
 */
#include "core/NameTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The optional counter goes up on destruction, which shows whether the tree deleted a value. It
// must outlive the value, and a null pointer means nothing is counted.
struct Value {
    explicit Value(std::string n, int* d = nullptr) : name(std::move(n)), deaths(d) {}
    ~Value()
    {
        if (deaths)
            ++*deaths;
    }
    std::string name;
    int* deaths;
};

// Makes the inherited root public so that a test can inspect the shape of the tree node by node.
class TestTree : public CNameTree<Value> {
public:
    using CNameTree<Value>::root;
};

// ForEach is given a plain function here, which carries no state of its own, so the names are
// gathered in this global; InOrder empties it before each walk.
std::vector<std::string> Visited;
void Collect(Value* v) { Visited.push_back(v->name); }

std::vector<std::string> InOrder(TestTree& tree)
{
    Visited.clear();
    tree.ForEach(Collect);
    return Visited;
}

TEST(NameTreeTest, KeysIgnoreCaseAndPrefixesAreNotFound)
{
    TestTree tree;
    Value tag("tag"), tagger("tagger");
    tree.Add("Tag", &tag);
    tree.Add("tagger", &tagger);
    EXPECT_EQ(tree.Find("TAG"), &tag);
    EXPECT_EQ(tree.Find("tAg"), &tag);
    EXPECT_EQ(tree.Find("TAGGER"), &tagger);
    // "ta" and "tagg" are beginnings of stored keys but hold no value themselves, so the lookup
    // must give null and not the nearest longer key.
    EXPECT_EQ(tree.Find("ta"), nullptr);
    EXPECT_EQ(tree.Find("tagg"), nullptr);
    EXPECT_EQ(tree.Find("tags"), nullptr);
    EXPECT_EQ(tree.Find(""), nullptr);
    EXPECT_EQ(tree.GetCount(), 2u);

    // Add overwrites without releasing; an empty key is ignored.
    Value other("other");
    tree.Add("TAG", &other);
    EXPECT_EQ(tree.Find("tag"), &other);
    EXPECT_EQ(tree.GetCount(), 2u);
    tree.Add("", &other);
    // Set returns true only when it adds a new key, so false covers both an ignored key and a
    // replaced value.
    EXPECT_FALSE(tree.Set("", &other));
    EXPECT_EQ(tree.GetCount(), 2u);
    tree.RemoveAll();
    EXPECT_EQ(tree.Find("tag"), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST(NameTreeTest, SetReleasesTheOldValue)
{
    int deaths = 0;
    TestTree tree;
    EXPECT_TRUE(tree.Set("Key", new Value("first", &deaths)));
    // The same key in another case replaces "first", which is deleted at once; "second" lives
    // until Clear.
    EXPECT_FALSE(tree.Set("KEY", new Value("second", &deaths)));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(tree.Find("key")->name, "second");
    EXPECT_EQ(tree.GetCount(), 1u);
    tree.Clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(tree.Find("key"), nullptr);
}

TEST(NameTreeTest, ForEachVisitsInKeyOrder)
{
    TestTree tree;
    // The order compares signed characters without case: 0xE9 counts as -23 and precedes 'a' at
    // 97, "a" precedes its extension "ab", and "B2" follows "b".
    Value b("b"), a("a"), ab("ab"), high("\xE9t\xE9"), cap("B2");
    tree.Add("b", &b);
    tree.Add("a", &a);
    tree.Add("ab", &ab);
    tree.Add("B2", &cap);
    tree.Add("\xE9t\xE9", &high);  // bytes above 0x7F are negative: first
    EXPECT_EQ(InOrder(tree), (std::vector<std::string>{"\xE9t\xE9", "a", "ab", "b", "B2"}));
}

TEST(NameTreeTest, BulkQueuesUntilEndBulkAndBalances)
{
    TestTree tree;
    std::vector<Value> values;
    const char* keys[] = {"g", "F", "e", "D", "c", "B", "a"};
    // The tree stores the addresses of these elements, so the vector must not reallocate while it
    // is filled.
    values.reserve(7);
    for (const char* k : keys)
        values.emplace_back(k);
    tree.BeginBulk();
    for (auto& v : values)
        tree.Add(v.name.c_str(), &v);
    // Queued pairs are invisible: until EndBulk neither Find nor GetCount takes them into account.
    EXPECT_EQ(tree.Find("d"), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
    tree.EndBulk();
    EXPECT_FALSE(tree.InBulkMode());
    EXPECT_EQ(tree.GetCount(), 7u);
    EXPECT_EQ(tree.Find("D"), &values[3]);
    // Inserted as k3, k1, k5, k0, k2, k4, k6: a perfectly balanced tree.
    ASSERT_NE(tree.root, nullptr);
    // The keys were queued from g down to a, so this shape requires sorting them first and then
    // inserting the middle one. Nodes keep the letter case of the inserted key.
    EXPECT_EQ(tree.root->character, 'D');
    EXPECT_EQ(tree.root->lower->character, 'B');
    EXPECT_EQ(tree.root->higher->character, 'F');
    EXPECT_EQ(tree.root->lower->lower->character, 'a');
    EXPECT_EQ(tree.root->lower->higher->character, 'c');
    EXPECT_EQ(tree.root->higher->lower->character, 'e');
    EXPECT_EQ(tree.root->higher->higher->character, 'g');
    EXPECT_EQ(InOrder(tree), (std::vector<std::string>{"a", "B", "c", "D", "e", "F", "g"}));

    // An empty queue only leaves bulk mode.
    tree.BeginBulk();
    tree.EndBulk();
    EXPECT_FALSE(tree.InBulkMode());
    EXPECT_EQ(tree.GetCount(), 7u);
}

TEST(NameTreeTest, BulkBuildOfManyKeysFindsEveryKey)
{
    TestTree tree;
    std::vector<Value> values;
    values.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        values.emplace_back("KEY_" + std::to_string(i));
    tree.BeginBulk();
    for (auto& v : values)
        tree.Add(v.name.c_str(), &v);
    // Set works on the tree while pairs are queued.
    Value direct("direct");
    // Set bypasses the queue, so this key is new to the tree at once; with the 1000 queued ones it
    // makes 1001.
    EXPECT_TRUE(tree.Set("direct", &direct));
    tree.EndBulk();
    EXPECT_EQ(tree.GetCount(), 1001u);
    for (auto& v : values)
        ASSERT_EQ(tree.Find(v.name.c_str()), &v) << v.name;
    EXPECT_EQ(tree.Find("DIRECT"), &direct);
}

TEST(NameTreeTest, ClearReleasesQueuedValuesAndRemoveAllDoesNot)
{
    int deaths = 0;
    Value kept("kept", &deaths);
    {
        TestTree tree;
        tree.BeginBulk();
        tree.Add("kept", &kept);
        // RemoveAll forgets the queued pair without deleting the stack value, and bulk mode stays
        // on. Clear, by contrast, must delete the queued heap value.
        tree.RemoveAll();
        EXPECT_TRUE(tree.InBulkMode());
        tree.Add("gone", new Value("gone", &deaths));
        tree.Clear();
        EXPECT_EQ(deaths, 1);
        tree.EndBulk();
        EXPECT_EQ(tree.GetCount(), 0u);
        tree.Add("stays", &kept);
    }
    // The base destructor leaves the values alone.
    EXPECT_EQ(deaths, 1);
}

}  // namespace
