#include "graphics/MapSprite.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CountryTagHooks.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/StatementReader.h"
#include "graphics/Sprite.h"
#include "graphics/UnitSpriteTypes.h"
#include "platform/Files.h"

int32_t MapSpriteCount = 0;
CSpriteCache* SpriteCache = nullptr;
bool UnitSpriteFilesEnabled = true;
bool UnitSpritesFromModOnly = false;

namespace {

/** The value after the first "<letter>-" of the name, up to a '.', a blank or the end; false without one. */
bool KeyValue(const std::string& name, char letter, std::string& value)
{
    const char tag[3] = {letter, '-', 0};
    const size_t at = name.find(tag);
    if (at == std::string::npos)
        return false;
    const size_t from = at + 2;
    size_t to = from;
    while (to < name.size() && name[to] != '.' && name[to] != ' ')
        ++to;
    value = name.substr(from, to - from);
    return true;
}

int32_t IndexIn(const char* const* names, int32_t count, const std::string& value, int32_t none)
{
    for (int32_t i = 0; i < count; ++i)
        if (value == names[i])
            return i;
    return none;
}

/** One sprite file into a new cache entry. */
CMapSprite* ReadSpriteFile(const char* fileName, const char* path)
{
    auto* entry = new CMapSprite();
    const SpriteKeys keys = SpriteKeysFromFileName(fileName, ScriptCountryIdByTag);
    entry->country = keys.country;
    entry->type = keys.type;
    entry->action = keys.action;
    entry->direction = keys.direction;
    entry->level = keys.level;
    CStatementReader reader(path, "r");
    entry->sprite->LoadFromScript(reader);
    entry->sprite->frame_time = entry->sprite->speed;
    return entry;
}

}  // namespace

SpriteKeys SpriteKeysFromFileName(const char* fileName, uint32_t (*countryOfTag)(const char* tag))
{
    SpriteKeys keys;
    std::string name = fileName ? fileName : "";
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value;
    if (KeyValue(name, 'c', value))
        keys.country = countryOfTag ? int32_t(countryOfTag(value.c_str())) : 0;
    if (KeyValue(name, 't', value))
        keys.type = value.empty() ? 140 : GetSpriteTypeByName(value.c_str());
    static const char* const kActions[] = {"stand", "walk", "fire", "die"};
    if (KeyValue(name, 'a', value))
        keys.action = IndexIn(kActions, 4, value, 4);
    static const char* const kDirections[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw", "l", "r"};
    if (KeyValue(name, 'd', value))
        keys.direction = IndexIn(kDirections, 10, value, 10);
    if (KeyValue(name, 'l', value) && std::sscanf(value.c_str(), "%d", &keys.level) != 1)
        keys.level = 1;
    return keys;
}

uint32_t SpriteCacheHash(const SpriteKeys& k)
{
    const uint32_t h = uint32_t(k.type) +
                       8u * (uint32_t(k.country) + 4u * (uint32_t(k.action) + 4u * (uint32_t(k.direction) + 4u * uint32_t(k.level))));
    return h % CSpriteCache::kBuckets;
}

CSpriteCache::~CSpriteCache()
{
    for (Node*& head : buckets_)
        while (head) {
            Node* next = head->next;
            delete head->entry;
            delete head;
            head = next;
        }
}

const CMapSprite* CSpriteCache::Find(const SpriteKeys& k) const
{
    for (const Node* n = buckets_[SpriteCacheHash(k)]; n; n = n->next) {
        const CMapSprite* e = n->entry;
        if (e->type == k.type && e->country == k.country && e->action == k.action && e->direction == k.direction &&
            e->level == k.level)
            return e;
    }
    return nullptr;
}

void CSpriteCache::Add(CMapSprite* entry)
{
    const SpriteKeys k{entry->country, entry->type, entry->action, entry->direction, entry->level};
    Node*& head = buckets_[SpriteCacheHash(k)];
    head = new Node{entry, head};
    ++count;
}

CMapSprite::CMapSprite()
{
    // A cache that outlived its sprites is kept, not made twice.
    if (++MapSpriteCount == 1 && !SpriteCache) {
        SpriteCache = new CSpriteCache();
        LoadUnitSprites();
    }
    sprite = new CSprite();
    ApplyDefinition();
}

CMapSprite::~CMapSprite()
{
    delete sprite;
    --MapSpriteCount;
}

const CMapSprite* CMapSprite::FindSprite() const
{
    return SpriteCache ? SpriteCache->Find(SpriteKeys{country, type, action, direction, level}) : nullptr;
}

void CMapSprite::ApplyDefinition()
{
    const CMapSprite* e = FindSprite();
    if (!e || e == this)
        return;
    const CSprite& from = *e->sprite;
    sprite->image = from.image;
    sprite->frame_count = from.frame_count;
    sprite->current_frame = from.frame_count > 1 ? sprite->current_frame % from.frame_count : 0;
    sprite->origin_x = from.origin_x;
    sprite->origin_y = from.origin_y;
    sprite->speed = from.speed;
    sprite->frame_time = from.speed;
    sprite->palette = from.palette;
    sprite->is_static = from.is_static;
}

void CMapSprite::SetKey(int32_t newCountry, int32_t newType, int32_t newAction, int32_t newDirection, int32_t newLevel)
{
    country = newCountry;
    type = newType;
    action = newAction;
    direction = newDirection;
    level = newLevel;
    ApplyDefinition();
}

void CMapSprite::SetCountry(int32_t key)
{
    country = key;
    ApplyDefinition();
}

void CMapSprite::SetType(int32_t key)
{
    type = key;
    ApplyDefinition();
}

void CMapSprite::SetAction(int32_t key)
{
    action = key;
    ApplyDefinition();
}

void CMapSprite::SetDirection(int32_t key)
{
    direction = key;
    ApplyDefinition();
}

void CMapSprite::SetLevel(int32_t key)
{
    level = key;
    ApplyDefinition();
}

bool LoadUnitSprites()
{
    if (!UnitSpriteFilesEnabled || !SpriteCache)
        return true;
    bool fromMod = false;
    if (ModFolder[0]) {
        const std::string folder = std::string(ModFolder) + "\\gfx\\map\\units\\";
        for (const std::string& file : plat::FindFiles((folder + "*.spr").c_str())) {
            SpriteCache->Add(ReadSpriteFile(file.c_str(), (folder + file).c_str()));
            fromMod = true;
        }
    }
    if (UnitSpritesFromModOnly)
        return true;
    const std::vector<std::string> files = plat::FindFiles("gfx\\map\\units\\*.spr");
    if (files.empty()) {
        if (!fromMod)
            CriticalError(" No sprites found! ");
        return true;
    }
    for (const std::string& file : files) {
        // The mod's sprite wins: the game's file of the same keys is not read.
        const SpriteKeys keys = SpriteKeysFromFileName(file.c_str(), ScriptCountryIdByTag);
        if (fromMod && SpriteCache->Find(keys))
            continue;
        SpriteCache->Add(ReadSpriteFile(file.c_str(), ("gfx\\map\\units\\" + file).c_str()));
    }
    return true;
}

void FreeSpriteCache()
{
    delete SpriteCache;
    SpriteCache = nullptr;
}

int32_t DirectionFromVector(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    double angle = std::atan2(double(y1 - y2), double(x2 - x1));
    if (angle < 0.0)
        angle += double(6.2831855f);
    // Eighths of a half turn, kept in single precision.
    const float s = static_cast<float>(angle * double(2.546479f));
    if (s >= 1.0f && s <= 3.0f)
        return 1;
    if (s > 3.0f && s <= 5.0f)
        return 0;
    if (s > 5.0f && s <= 7.0f)
        return 7;
    if (s > 7.0f && s <= 9.0f)
        return 6;
    if (s > 9.0f && s <= 11.0f)
        return 5;
    if (s > 11.0f && s <= 13.0f)
        return 4;
    if (s > 13.0f && s <= 15.0f)
        return 3;
    return 2;
}
