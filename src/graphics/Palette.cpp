/*
 * Loads 256-colour palettes by name and hands out one shared object for each name, letter case
 * aside. GetPalette looks in a search tree first; on a miss it creates the palette, has Load read
 * its colours and derive the pixel tables, then enters it. The tree owns the palettes and deletes
 * them when the program ends, so callers keep plain pointers. The 16-bit tables can be rebuilt
 * from the stored colours at any time without reading a file.
 */
#include "graphics/Palette.h"

#include <cmath>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "graphics/Bitmap.h"
#include "graphics/Screen.h"

namespace {

struct NamedColour {
    uint8_t index, red, green, blue;
    const char* name;
};
// Load uses the position in this array as the slot number, so the order of the rows matters.
constexpr NamedColour kNamedColours[6] = {
    {0, 0, 255, 0, "transparent"}, {1, 0, 0, 0, "black"},   {2, 255, 255, 255, "white"},
    {3, 255, 0, 0, "red"},         {4, 0, 255, 0, "green"}, {5, 0, 0, 255, "blue"},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EndsWith(const char* text, const char* ending)
{
    size_t n = std::strlen(text), m = std::strlen(ending);
    if (n < m)
        return false;
    for (size_t i = 0; i < m; ++i)
        if (Lower(text[n - m + i]) != Lower(ending[i]))
            return false;
    return true;
}

/** The registry: a ternary search tree on lower-cased characters. */
struct Node {
    // Null on a node that is only a step inside longer keys.
    CPalette* value = nullptr;
    char split = 0;
    Node* lower = nullptr;
    Node* higher = nullptr;
    Node* equal = nullptr;
};

class PaletteRegistry {
public:
    ~PaletteRegistry() { Free(root); }

    // Only a match moves on to the next character; lower and higher try another letter for the
    // same position.
    CPalette* Find(const char* key) const
    {
        if (!key || !*key)
            return nullptr;
        const Node* node = root;
        while (node) {
            char c = Lower(*key);
            if (c < node->split) {
                node = node->lower;
            } else if (c > node->split) {
                node = node->higher;
            } else {
                if (key[1] == 0)
                    return node->value;
                ++key;
                node = node->equal;
            }
        }
        return nullptr;
    }

    // Walks by the address of a link, so a missing node is hung in place without a special case
    // for the root. After "ab", the key "ac" shares the node for a, and c becomes the higher link
    // of b.
    void Insert(const char* key, CPalette* palette)
    {
        if (!key || !*key)
            return;
        Node** link = &root;
        for (;;) {
            char c = Lower(*key);
            if (!*link) {
                *link = new Node;
                (*link)->split = c;
            }
            Node* node = *link;
            if (c < node->split) {
                link = &node->lower;
            } else if (c > node->split) {
                link = &node->higher;
            } else if (key[1] == 0) {
                if (!node->value)
                    ++count;
                node->value = palette;
                return;
            } else {
                ++key;
                link = &node->equal;
            }
        }
    }

    void ForEach(void (*function)(CPalette*, void*), void* context) const { Walk(root, function, context); }

    uint32_t count = 0;

private:
    static void Walk(const Node* node, void (*function)(CPalette*, void*), void* context)
    {
        // Iterative over the equal and higher links would be possible; names are short, so the
        // depth stays small.
        if (!node)
            return;
        // Visits keys in sorted order, a short key before the longer ones that begin with it.
        Walk(node->lower, function, context);
        if (node->value)
            function(node->value, context);
        Walk(node->equal, function, context);
        Walk(node->higher, function, context);
    }
    static void Free(Node* node)
    {
        if (!node)
            return;
        Free(node->lower);
        Free(node->equal);
        Free(node->higher);
        delete node->value;
        delete node;
    }

    Node* root = nullptr;
};

// Built on first use, so it is ready however early a palette is asked for.
PaletteRegistry& Registry()
{
    static PaletteRegistry registry;
    return registry;
}

bool ReadBitmapColours(CPalette* palette, const char* path)
{
    uint8_t table[1024];
    if (ReadBmpPalette(path, table) == 0)
        CriticalError("Palette '%s' not found!", path);
    std::memcpy(palette->colours, table, sizeof table);
    // A bitmap's colour table stores blue first, while the rest of this code reads red from entry
    // 0.
    for (auto& entry : palette->colours)
        std::swap(entry[0], entry[2]);
    return true;
}

// Reads three bytes a colour, red first, 768 in all; the fourth byte of each entry is not touched.
bool ReadColourTable(CPalette* palette, const char* path)
{
    CBinaryFile file(path);
    for (auto& entry : palette->colours) {
        for (int c = 0; c < 3; ++c) {
            if (!file.Read(&entry[c], 1))
                return true;  // a short table keeps the rest as it was
        }
    }
    return true;
}

}  // namespace

CPalette::~CPalette() = default;

bool CPalette::Load(const char* newName)
{
    // GetPalette passes the palette's own name buffer, and formatting a buffer onto itself is
    // undefined, so the same pointer skips the copy.
    if (newName != name)
        std::snprintf(name, sizeof name, "%s", newName ? newName : "");
    char path[300];
    bool result;
    if (EndsWith(name, ".bmp")) {
        FormatText(path, sizeof path, "gfx\\palette\\%s", name);
        result = ReadBitmapColours(this, path);
    } else if (EndsWith(name, ".act")) {
        FormatText(path, sizeof path, "gfx\\palette\\%s", name);
        result = ReadColourTable(this, path);
    } else if (EndsWith(name, ".pal")) {
        // Reads nothing; the tables below are then built from the colours already held.
        result = false;
    } else {
        FormatText(path, sizeof path, "gfx\\palette\\%s.bmp", name);
        result = ReadBitmapColours(this, path);
    }
    BuildColourTables();
    // Needs the colours in place, since each named colour becomes the index of the closest entry
    // this palette has.
    for (int slot = 1; slot <= 5; ++slot)
        named_colours[slot] =
            FindNearestColour(kNamedColours[slot].red, kNamedColours[slot].green, kNamedColours[slot].blue);
    named_colours[0] = 0;
    return result;
}

void CPalette::BuildColourTables()
{
    for (int i = 0; i < 256; ++i) {
        const int32_t r = colours[i][0], g = colours[i][1], b = colours[i][2];
        // The factor repeats the 16-bit pixel in both halves of the word: 0x1234 becomes
        // 0x12341234.
        normal[i] = uint32_t(RgbToPixel16(r, g, b)) * 0x10001u;
        dark[i] = uint32_t(RgbToPixel16(r / 2, g / 2, b / 2)) * 0x10001u;
        // One and a half times the colour, fractions dropped: 101 gives 151. A channel of 255
        // reaches RgbToPixel16 as 382.
        bright[i] = uint32_t(RgbToPixel16(int32_t(std::trunc(r * 1.5)), int32_t(std::trunc(g * 1.5)),
                                          int32_t(std::trunc(b * 1.5)))) *
                    0x10001u;
    }
}

// Compares squared distances, at most 195075, so the starting value always loses to the first
// entry tried. Entry 0 is left out because it stands for transparent, and on a tie the lowest
// index wins.
uint8_t CPalette::FindNearestColour(int32_t red, int32_t green, int32_t blue) const
{
    double best = 10000000.0;
    uint8_t index = 1;
    for (int i = 1; i < 256; ++i) {
        const double dr = double(red) - colours[i][0], dg = double(green) - colours[i][1],
                     db = double(blue) - colours[i][2];
        const double distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            index = static_cast<uint8_t>(i);
        }
    }
    return index;
}

CPalette* GetPalette(const char* name)
{
    const char* key = name ? name : "";
    // An empty name has no node of its own; it is kept under a key no file name has.
    const char* registryKey = *key ? key : "\x01";
    // The tree ignores letter case, so a second spelling gets the same object, which keeps the
    // name it was first asked for by.
    if (CPalette* found = Registry().Find(registryKey))
        return found;
    auto* palette = new CPalette;
    std::snprintf(palette->name, sizeof palette->name, "%s", key);
    palette->Load(palette->name);
    Registry().Insert(registryKey, palette);
    return palette;
}

void ForEachPalette(void (*function)(CPalette*, void*), void* context) { Registry().ForEach(function, context); }

// The named colours need no new search: they are indexes that depend on the colours alone.
void RebuildPaletteTables()
{
    ForEachPalette([](CPalette* palette, void*) { palette->BuildColourTables(); }, nullptr);
}
