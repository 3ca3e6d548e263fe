/*
 * Draws units on the map from sprite definitions looked up by five keys: country, type, action,
 * direction and level. Creating the first map sprite builds the cache and reads the .spr files
 * into it, the mod folder's first. From then on, changing a sprite's key looks up the matching
 * entry and copies its picture, timing and palette into the sprite's own CSprite. Short-lived
 * pictures, fading units and effects, are put in the draw list and report through HandleEvent when
 * they are over.
 */
#include "graphics/MapSprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/CountryTagHooks.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/StatementReader.h"
#include "graphics/Sprite.h"
#include "graphics/UnitSpriteTypes.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "graphics/DrawList.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "platform/Files.h"

// Counts the map sprites alive, cache entries included, since those are map sprites too.
int32_t MapSpriteCount = 0;
CSpriteCache* SpriteCache = nullptr;
bool UnitSpriteFilesEnabled = true;
bool UnitSpritesFromModOnly = false;

namespace {

/** The value after the first "<letter>-" of the name, up to a '.', a blank or the end; false without one. */
bool KeyValue(const std::string& name, char letter, std::string& value)
{
    const char tag[3] = {letter, '-', 0};
    // The tag is matched anywhere in the name, and the first match counts. In "c-ger t-inf a-walk
    // d-ne l-2.spr" the letter a gives "walk" and l gives "2", as the value stops before the
    // extension.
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
    // The keys are written straight into the fields, because the setters would run ApplyDefinition
    // and look up the cache that is still being filled.
    entry->country = keys.country;
    entry->type = keys.type;
    entry->action = keys.action;
    entry->direction = keys.direction;
    entry->level = keys.level;
    CStatementReader reader(path, "r");
    entry->sprite->LoadFromScript(reader);
    entry->sprite->tick_counter = 0;
    entry->sprite->ticks_per_frame = entry->sprite->speed;
    entry->sprite->wrapped = 0;
    return entry;
}

}  // namespace

SpriteKeys SpriteKeysFromFileName(const char* fileName, uint32_t (*countryOfTag)(const char* tag))
{
    SpriteKeys keys;
    std::string name = fileName ? fileName : "";
    // Lower case throughout, so the key letters and the names below match however the file name is
    // spelt. The country tag is passed on in lower case too.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value;
    if (KeyValue(name, 'c', value))
        keys.country = countryOfTag ? int32_t(countryOfTag(value.c_str())) : 0;
    if (KeyValue(name, 't', value))
        keys.type = value.empty() ? 140 : GetSpriteTypeByName(value.c_str());
    static const char* const kActions[] = {"stand", "walk", "fire", "die"};
    // An unlisted value gives the length of the list, 4 here and 10 for directions, which is one
    // past the last valid index. A key missing from the name keeps its default.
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
    // This works out as type + 8 * country + 32 * action + 128 * direction + 512 * level, in
    // unsigned arithmetic so that negative keys wrap. Different keys can give the same sum:
    // country 4 with action 0 and country 0 with action 1 both add 32. Find therefore compares all
    // five keys.
    const uint32_t h = uint32_t(k.type) +
                       8u * (uint32_t(k.country) + 4u * (uint32_t(k.action) + 4u * (uint32_t(k.direction) + 4u * uint32_t(k.level))));
    return h % CSpriteCache::kBuckets;
}

// The cache owns its entries. Deleting them also lowers MapSpriteCount, through their destructor.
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

// Takes ownership of the entry. Its keys must be final by now, as they choose the bucket. The new
// node goes to the head of the list, so it hides an older entry with the same keys.
void CSpriteCache::Add(CMapSprite* entry)
{
    const SpriteKeys k{entry->country, entry->type, entry->action, entry->direction, entry->level};
    Node*& head = buckets_[SpriteCacheHash(k)];
    head = new Node{entry, head};
    ++count;
}

namespace {
/** The first map sprite of the run fills the cache; a cache that outlived its sprites is kept. */
void CountMapSprite()
{
    // SpriteCache must be set before LoadUnitSprites, which does nothing without it. Each file
    // read creates another map sprite and comes back here, but the count is then above 1, so the
    // loading doesn't start again.
    if (++MapSpriteCount == 1 && !SpriteCache) {
        SpriteCache = new CSpriteCache();
        LoadUnitSprites();
    }
}
}  // namespace

CMapSprite::CMapSprite()
{
    CountMapSprite();
    sprite = new CSprite();
    ApplyDefinition();
}

CMapSprite::CMapSprite(const char* imageName)
{
    CountMapSprite();
    sprite = new CSprite(imageName);
    ApplyDefinition();
}

CMapSprite::~CMapSprite()
{
    delete sprite;
    --MapSpriteCount;
}

int32_t CMapSprite::HandleEvent(CKVEvent* event) { return sprite->HandleEvent(event); }

int32_t CMapSprite::Draw(int32_t argument) { return sprite->Draw(argument); }

void CMapSprite::SetPosition(int32_t mapX, int32_t mapY) { sprite->SetPosition(mapX, mapY); }

CPoint* CMapSprite::GetScreenPosition(CPoint* out) const { return sprite->GetScreenPosition(out); }

void CMapSprite::SetFrame(int32_t n) { sprite->SetFrame(n); }

void CMapSprite::SetTarget(CImage* image) { sprite->SetTarget(image); }

void CMapSprite::PlaceAtProvince(int32_t provinceId) { sprite->PlaceAtProvince(provinceId); }

int32_t CMapSprite::GetHeight() const { return sprite->GetHeight(); }

// Gives a picture wider than 50 a box 50 wide and at most 50 high. Callers check the width first,
// which also keeps the division by width away from zero.
void CMapSprite::WideBox(CPoint& corner, int32_t& w, int32_t& h) const
{
    const int32_t width = sprite->GetWidth(), height = sprite->GetHeight();
    h = std::clamp(height, 1, 50);
    CPoint at;
    sprite->GetScreenPosition(&at);
    // The origin scaled into the box.
    const int32_t a = sprite->origin_x * 5000 / width / 100;
    const int32_t b = height > 0 ? sprite->origin_y * h * 100 / height / 100 : 0;
    MapToScreenPosition(at.x - a, at.y - b, &corner);
    // Each zoom step halves the box: 50, 25, 12 and so on, down to an empty one from step 6. The
    // clamp keeps the shift within the range the language defines.
    const int32_t z = std::clamp(MapZoom, 0, 31);
    w = 50 >> z;
    h >>= z;
}

bool CMapSprite::HitTest(int32_t px, int32_t py) const
{
    // Narrow sprites are tested by pixel, wide ones by their box, whose right and bottom edges lie
    // outside.
    if (sprite->GetWidth() <= 50)
        return sprite->HitTestPixel(px, py);
    CPoint q;
    int32_t w = 0, h = 0;
    WideBox(q, w, h);
    return q.x <= px && px < q.x + w && q.y <= py && py < q.y + h;
}

bool CMapSprite::IntersectsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (sprite->GetWidth() > 50) {
        CPoint q;
        int32_t w = 0, h = 0;
        WideBox(q, w, h);
        if (!(x1 <= q.x + w && x2 >= q.x && y1 <= q.y + h && y2 >= q.y))
            return false;
    }
    // A wide sprite has to pass both tests, the box and its own rectangle. Unlike in HitTest,
    // touching edges count as overlap in the box test.
    return sprite->IntersectsRect(x1, y1, x2, y2);
}

const CMapSprite* CMapSprite::FindSprite() const
{
    return SpriteCache ? SpriteCache->Find(SpriteKeys{country, type, action, direction, level}) : nullptr;
}

void CMapSprite::ApplyDefinition()
{
    const CMapSprite* e = FindSprite();
    // Without an entry for the present keys the sprite keeps the picture it had.
    if (!e || e == this)
        return;
    const CSprite& from = *e->sprite;
    sprite->SetImageByName(from.image && from.image->key[0] ? from.image->key : from.GetImageName());
    sprite->SetFrameCount(from.frame_count);
    sprite->SetOrigin(from.origin_x, from.origin_y);
    sprite->SetSpeed(from.speed);
    // The animation starts over with the new definition, so no count is carried over from the old
    // one.
    sprite->tick_counter = 0;
    sprite->ticks_per_frame = from.speed;
    sprite->wrapped = 0;
    sprite->SetPalette(from.GetPalette());
    if (from.is_static)
        sprite->MakeStatic();
    else
        sprite->MakeMapDrawn();
}

// Sets all five keys before the single lookup. Changing them one by one through the other setters
// would look up, and perhaps show, mixtures of old and new keys.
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
        // An empty game folder is an error only if the mod supplied no sprites either.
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

// Clearing the pointer makes FindSprite return null from here on. The cache is built again only
// when a map sprite is created while no other is alive.
void FreeSpriteCache()
{
    delete SpriteCache;
    SpriteCache = nullptr;
}

// Returns 0 to 7 clockwise from north, in the order of the direction names in
// SpriteKeysFromFileName. Subtracting y2 from y1 turns the downward y axis upwards.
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

namespace {
const CProvince* ProvinceOf(int32_t id)
{
    return ProvinceArray && id >= 0 && id < ProvinceRecordCount ? &ProvinceArray[id] : nullptr;
}
}  // namespace

CFadingUnitPicture::CFadingUnitPicture(const CMapSprite& from, int32_t provinceId) : province_id(provinceId)
{
    SetKey(from.country, from.type, from.action, from.direction, from.level);
    CPoint at;
    from.GetScreenPosition(&at);
    SetPosition(at.x, at.y);
    // Must come after SetKey, because ApplyDefinition sets ticks_per_frame back to the
    // definition's speed.
    sprite->ticks_per_frame = 0;
}

int32_t CFadingUnitPicture::HandleEvent(CKVEvent* event)
{
    if (IsFrontEndActive())
        return 1;
    if (!event || event->GetType() != _CKVEVT_TICK_ANIMATIONS_)
        return CMapSprite::HandleEvent(event);
    // The cap on a single tick keeps a huge unsigned value from turning negative in the
    // conversion.
    elapsed += static_cast<int32_t>(std::min<uint32_t>(event->GetU32(14), 1u << 24));
    // Alpha falls from 32 to 0 over the duration: at 250 of 1000, fade is 8 and alpha 24. A
    // duration of zero or less is fully faded at once, and the same tick returns 1.
    const double fade = duration > 0 ? std::trunc(elapsed * 32.0 / duration) : 32.0;
    sprite->alpha = std::clamp(32 - static_cast<int32_t>(std::min(fade, 64.0)), 0, 32);
    return elapsed >= duration ? 1 : 0;
}

int32_t CFadingUnitPicture::Draw(int32_t argument)
{
    const CProvince* p = ProvinceOf(province_id);
    if (!p || !p->map_lit || !p->visible)
        return 0;
    sprite->shade = 0;
    if (MapDisplayFlags & 1)
        sprite->Draw(argument);
    return 0;
}

CFadingUnitPicture* ShowFadingUnitPicture(const CMapSprite& from, int32_t provinceId)
{
    // No picture is made for keys without a definition, so callers must expect null. The draw list
    // holds the returned picture and ClearMapPictures may delete it.
    if (!DrawList || !from.FindSprite())
        return nullptr;
    auto* picture = new CFadingUnitPicture(from, provinceId);
    DrawList->Insert(picture, 401, 0);
    return picture;
}

CMapEffect::CMapEffect(const char* imageName, const char* paletteName, int32_t frames, int32_t provinceId)
    : CSprite(imageName, paletteName, frames), province_id(provinceId)
{
    SetFrame(0);
    tick_counter = 0;
    wrapped = 0;
    ticks_per_frame = 5;
}

int32_t CMapEffect::HandleEvent(CKVEvent* event)
{
    // Over as soon as the last frame is reached, so eight frames end at frame 7 and a single-frame
    // effect ends at its first event.
    if (current_frame == frame_count - 1 || IsFrontEndActive())
        return 1;
    return CVisual::HandleEvent(event);
}

int32_t CMapEffect::Draw(int32_t argument)
{
    const CProvince* p = ProvinceOf(province_id);
    if (!p || !p->visible)
        return 0;
    // An unlit province that is still visible shows the effect with shade 1, whereas a fading unit
    // isn't drawn there at all.
    shade = p->map_lit ? 0 : 1;
    return CSprite::Draw(argument);
}

CMapEffect* PlayMapEffect(const char* imageName, const char* paletteName, int32_t frames, int32_t provinceId,
                          int32_t mapX, int32_t mapY)
{
    if (!DrawList)
        return nullptr;
    auto* effect = new CMapEffect(imageName, paletteName, frames, provinceId);
    effect->SetPosition(mapX, mapY);
    DrawList->Insert(effect, 501, 0);
    return effect;
}

void ClearMapPictures()
{
    if (!DrawList)
        return;
    // Collected first and removed afterwards, because removing entries while walking the list
    // would disturb the loop. Each picture leaves the list before it is deleted, so the list never
    // holds a dead pointer.
    std::vector<CDrawable*> pictures;
    for (const CDrawList::Entry& e : DrawList->entries)
        if (const auto* visual = dynamic_cast<const CVisual*>(e.drawable);
            dynamic_cast<CFadingUnitPicture*>(e.drawable) || dynamic_cast<CMapEffect*>(e.drawable) ||
            (visual && visual->delete_when_done))
            pictures.push_back(e.drawable);
    for (CDrawable* picture : pictures) {
        DrawList->Remove(picture);
        delete picture;
    }
}
