// A started game kept across fuzz inputs: the allocator's hooks record the heap blocks the game
// holds once started, and their bytes and shadow are kept. After an input that only changed bytes
// of those blocks (and of the few globals named here), putting them back gives the started game
// again in about a millisecond, where a new start takes half a second. An input that freed one of
// the game's blocks, or kept one it allocated, changed the game's shape: the caller starts anew.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>

namespace qvfuzz {

namespace detail {
// Plain loops: the kept bytes include a vector's unused capacity, which the address checks forbid
// reading, and a compiler-made memcpy would be checked again.
__attribute__((no_sanitize("address", "coverage", "undefined"))) inline bool SameBytes(const uint8_t* kept,
                                                                                          const uint8_t* at, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (*reinterpret_cast<const volatile uint64_t*>(at + i) != *reinterpret_cast<const uint64_t*>(kept + i))
            return false;
    for (; i < n; ++i)
        if (reinterpret_cast<const volatile uint8_t*>(at)[i] != kept[i])
            return false;
    return true;
}

__attribute__((no_sanitize("address", "coverage", "undefined"))) inline void CopyBytes(uint8_t* to,
                                                                                          const uint8_t* from, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        *reinterpret_cast<volatile uint64_t*>(to + i) = *reinterpret_cast<const volatile uint64_t*>(from + i);
    for (; i < n; ++i)
        reinterpret_cast<volatile uint8_t*>(to)[i] = reinterpret_cast<const volatile uint8_t*>(from)[i];
}
}  // namespace detail

class CKeptGame {
public:
    /** A global the game changes in place, kept and put back with the blocks. */
    void AddRegion(void* at, size_t size)
    {
        Guard guard(*this);
        regions.push_back({static_cast<uint8_t*>(at), size, 0});
    }

    /** Starts the game through `start` while the hooks record what it allocates, then keeps it. */
    void Start(void (*start)())
    {
        Install();
        phase = Phase::Idle;
        {
            Guard guard(*this);
            live.clear();
            blocks.clear();
            members.clear();
        }
        phase = Phase::Recording;
        start();
        phase = Phase::Idle;
        Guard guard(*this);
        size_t bytes = 0, shadowBytes = 0;
        blocks.reserve(live.size());
        members.reserve(live.size() * 2);
        for (const auto& [at, size] : live) {
            blocks.push_back({static_cast<uint8_t*>(const_cast<void*>(at)), size, bytes, shadowBytes});
            members.insert(at);
            bytes += Round8(size);
            shadowBytes += ShadowSize(at, size);
        }
        live.clear();
        for (Region& r : regions) {
            r.offset = bytes;
            bytes += Round8(r.size);
        }
        kept.assign(bytes, 0);
        shadow.assign(shadowBytes, 0);
        for (const Block& b : blocks) {
            detail::CopyBytes(kept.data() + b.offset, b.at, b.size);
            detail::CopyBytes(shadow.data() + b.shadowOffset, Shadow(b.at), ShadowSize(b.at, b.size));
        }
        for (const Region& r : regions)
            detail::CopyBytes(kept.data() + r.offset, r.at, r.size);
        broken = false;
    }

    /** False once a block of the game went outside an input (the game ended). */
    bool Usable() const { return !broken && !blocks.empty(); }

    void BeginInput()
    {
        {
            Guard guard(*this);
            fresh.clear();
        }
        freedGameBlock = false;
        phase = Phase::Watching;
    }

    /** After the input: puts back what it changed and answers true, or answers false when the
     *  input changed the game's shape. `changedBlocks` counts the blocks put back. */
    bool EndInput(size_t* changedBlocks = nullptr)
    {
        phase = Phase::Idle;
        if (freedGameBlock || !fresh.empty())
            return false;
        size_t changed = 0;
        for (const Block& b : blocks) {
            const uint8_t* keptShadow = shadow.data() + b.shadowOffset;
            const size_t shadowSize = ShadowSize(b.at, b.size);
            const bool same = detail::SameBytes(kept.data() + b.offset, b.at, b.size);
            const bool sameShadow = detail::SameBytes(keptShadow, Shadow(b.at), shadowSize);
            if (same && sameShadow)
                continue;
            ++changed;
            detail::CopyBytes(b.at, kept.data() + b.offset, b.size);
            detail::CopyBytes(Shadow(b.at), keptShadow, shadowSize);
        }
        for (const Region& r : regions)
            detail::CopyBytes(r.at, kept.data() + r.offset, r.size);
        if (changedBlocks)
            *changedBlocks = changed;
        return true;
    }

    size_t BlockCount() const { return blocks.size(); }
    size_t KeptBytes() const { return kept.size(); }

private:
    enum class Phase : uint8_t { Idle, Recording, Watching };
    struct Block {
        uint8_t* at;
        size_t size;
        size_t offset;
        size_t shadowOffset;
    };
    struct Region {
        uint8_t* at;
        size_t size;
        size_t offset;
    };
    // The hooks' own containers allocate: what they allocate is not the game's.
    struct Guard {
        explicit Guard(CKeptGame& g) : game(g), was(g.inHook) { g.inHook = true; }
        ~Guard() { game.inHook = was; }
        CKeptGame& game;
        bool was;
    };

    static size_t Round8(size_t n) { return (n + 7) & ~size_t(7); }
    static uint8_t* Shadow(const void* at)
    {
        return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(at) >> ShadowScale()) + ShadowOffset());
    }
    static size_t ShadowSize(const void* at, size_t size)
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(at);
        const size_t granule = size_t(1) << ShadowScale();
        return ((a + size + granule - 1) >> ShadowScale()) - (a >> ShadowScale());
    }
    static size_t ShadowScale() { return Mapping().first; }
    static size_t ShadowOffset() { return Mapping().second; }
    static std::pair<size_t, size_t> Mapping()
    {
        static const std::pair<size_t, size_t> mapping = [] {
            size_t scale = 0, offset = 0;
            __asan_get_shadow_mapping(&scale, &offset);
            return std::make_pair(scale, offset);
        }();
        return mapping;
    }

    static CKeptGame*& Current()
    {
        static CKeptGame* current = nullptr;
        return current;
    }
    void Install()
    {
        if (Current() == this)
            return;
        Current() = this;
        Guard guard(*this);
        live.reserve(1 << 16);
        fresh.reserve(1 << 12);
        if (!__sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree)) {
            std::fprintf(stderr, "the allocator's hooks cannot be installed\n");
            std::abort();
        }
    }
    static void OnAllocate(const volatile void* at, size_t size)
    {
        CKeptGame* game = Current();
        if (!game || game->inHook || game->phase == Phase::Idle)
            return;
        Guard guard(*game);
        const void* p = const_cast<const void*>(at);
        if (game->phase == Phase::Recording)
            game->live[p] = size;
        else
            game->fresh.insert(p);
    }
    static void OnFree(const volatile void* at)
    {
        CKeptGame* game = Current();
        if (!game || game->inHook)
            return;
        Guard guard(*game);
        const void* p = const_cast<const void*>(at);
        if (game->phase == Phase::Recording) {
            game->live.erase(p);
            return;
        }
        if (game->phase == Phase::Watching && game->fresh.erase(p))
            return;
        if (game->members.count(p)) {
            if (game->phase == Phase::Watching)
                game->freedGameBlock = true;
            else
                game->broken = true;
        }
    }

    Phase phase = Phase::Idle;
    bool inHook = false;
    bool freedGameBlock = false;
    bool broken = true;
    std::unordered_map<const void*, size_t> live;
    std::unordered_set<const void*> members;
    std::unordered_set<const void*> fresh;
    std::vector<Block> blocks;
    std::vector<Region> regions;
    std::vector<uint8_t> kept;
    std::vector<uint8_t> shadow;
};

}  // namespace qvfuzz
