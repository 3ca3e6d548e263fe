/*
 * Keeps one picture per file name in a hashed cache, counts the visuals that hold it, and draws,
 * hit-tests and animates those visuals. AcquireImage finds or loads a picture and Release gives it
 * up; the last release deletes it. Each visual has its own position, frame and blending, and Draw
 * copies what the blit needs onto the shared image just before using it. A container draws its
 * children from head to tail and offers them events the other way round, acting on the number each
 * child answers.
 */
#include "graphics/Visual.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/Log.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"

// Raised in InitDefaults and lowered in the destructor, so a constructor must run InitDefaults
// exactly once; the dummy one does so by delegating.
int32_t LiveVisualCount = 0;

namespace {

constexpr const char* kDummyName = "gfx\\dummy.bmp";
constexpr const char* kFrontEndPictures = "gfx\\interface\\frontend\\";

struct CacheNode {
    CSharedImage* image;
    CacheNode* next;
};

/** Emptied at exit: only the nodes; the images belong to the visuals that hold them. */
struct ImageCache {
    uint32_t entries = 0;
    CacheNode* heads[imagecache::kBuckets] = {};
    ~ImageCache()
    {
        for (CacheNode*& head : heads)
            while (head) {
                CacheNode* next = head->next;
                delete head;
                head = next;
            }
    }
};

// Built on first use, so a visual constructed during static initialisation in another source
// already finds a working cache.
ImageCache& Cache()
{
    static ImageCache cache;
    return cache;
}

void Push(CSharedImage* image)
{
    CacheNode*& head = Cache().heads[HashImageName(image->key, imagecache::kBuckets)];
    head = new CacheNode{image, head};
    ++Cache().entries;
}

/** Takes one from the count; at 0 the image's own node (by pointer) goes and the image with it. */
void Release(CSharedImage* image)
{
    if (!image || --image->reference_count > 0)
        return;
    CacheNode** link = &Cache().heads[HashImageName(image->key, imagecache::kBuckets)];
    // Compared by pointer because an image from MakeImagePrivate carries the key of a cached one
    // without having a node; a match by name would unlink the wrong picture. Images made by size
    // have no node either.
    for (; *link; link = &(*link)->next)
        if ((*link)->image == image) {
            CacheNode* gone = *link;
            *link = gone->next;
            delete gone;
            --Cache().entries;
            break;
        }
    delete image;
}

}  // namespace

// The name goes through the same CopyImageName as the stored keys, so hash and comparison see the
// same form. The count is not raised; a caller that keeps the image must do that, as AcquireImage
// does.
CSharedImage* imagecache::Find(const char* name)
{
    char key[256];
    CopyImageName(key, sizeof key, name);
    for (CacheNode* n = Cache().heads[HashImageName(key, kBuckets)]; n; n = n->next)
        if (ImageNamesEqual(n->image->key, key))
            return n->image;
    return nullptr;
}

uint32_t imagecache::EntryCount() { return Cache().entries; }

CSharedImage::CSharedImage(const char* file) : CImage(file, kSystem, false) { CopyImageName(key, sizeof key, file); }

CSharedImage::CSharedImage(int32_t newWidth, int32_t newHeight, int32_t bits) : CImage(newWidth, newHeight, bits, kSystem)
{
}

CSharedImage::~CSharedImage() = default;

CVisual::CVisual() : CVisual(kDummyName) {}

CVisual::CVisual(const char* imageName)
{
    AcquireImage(imageName);
    InitDefaults();
}

CVisual::CVisual(int32_t newWidth, int32_t newHeight, int32_t bits)
{
    image = new CSharedImage(newWidth, newHeight, bits);
    image->ClearToColorKey();
    InitDefaults();
}

void CVisual::InitDefaults()
{
    CVisual::SetPosition(0, 0);
    target = CScreen::backBuffer;
    clip_rect = plat::Rect{0, 0, GetScreenWidth(), GetScreenHeight()};
    CVisual::SetFrameCount(1);
    ++LiveVisualCount;
}

CVisual::~CVisual()
{
    Release(image);
    image = nullptr;
    --LiveVisualCount;
}

int32_t CVisual::HandleEvent(CKVEvent* event)
{
    if (!event || event->GetType() != _CKVEVT_TICK_ANIMATIONS_ || !IsAnimated())
        return 0;
    AdvanceAnimation(static_cast<int32_t>(event->GetU32(14)));
    // An answer of 1 makes the container remove and delete this visual, so it must not be touched
    // afterwards.
    return delete_when_done && wrapped ? 1 : 0;
}

int32_t CVisual::Draw(int32_t argument)
{
    (void)argument;
    if (hidden || !image)
        return 0;
    if (image->rle && image->mode != CImageBase::kLighten && image->mode != CImageBase::kDarken) {
        image->mode = alpha < 32 ? CImageBase::kTranslucent : CImageBase::kSystem;
        image->alpha = alpha < 32 ? alpha : 0;
    }
    image->zoom = std::clamp(zoom_shift, 0, 4);
    image->shade = shade;
    image->Blit(parent_x - origin_x + x, parent_y - origin_y + y, source_rect, &clip_rect, target, nullptr);
    return 0;
}

int32_t CVisual::DrawAt(int32_t newX, int32_t newY)
{
    SetPosition(newX, newY);
    return Draw(0);
}

void CVisual::SetPosition(int32_t newX, int32_t newY)
{
    x = newX;
    y = newY;
}

int32_t CVisual::MoveBy(int32_t dx, int32_t dy)
{
    x += dx;
    y += dy;
    return y;
}

bool CVisual::HitTestRect(int32_t px, int32_t py)
{
    const int32_t dx = px - (parent_x - origin_x + x), dy = py - (parent_y - origin_y + y);
    const int32_t shift = std::clamp(zoom_shift, 0, 31);
    return dx >= 0 && dx < (frame_width >> shift) && dy >= 0 && dy < (image ? image->height >> shift : 0);
}

bool CVisual::HitTestPixel(int32_t px, int32_t py)
{
    // Also rules out a missing image: its height counts as 0 there, so no point lies inside and
    // the image can be used below.
    if (!CVisual::HitTestRect(px, py))
        return false;
    if (solid)
        return true;
    const int32_t shift = std::clamp(zoom_shift, 0, 31);
    const int32_t dx = px - (parent_x - origin_x + x), dy = py - (parent_y - origin_y + y);
    // The shift is undone to reach the picture's own pixels: frame 2 of width 64 with dx 10 and
    // shift 1 reads column 128 + 20 = 148.
    return !image->IsTransparentAt(current_frame * frame_width + (dx << shift), dy << shift);
}

CPoint* CVisual::GetScreenPosition(CPoint* out)
{
    if (out)
        *out = CPoint{parent_x + x, parent_y + y};
    return out;
}

bool CVisual::SetImageByName(const char* imageName)
{
    SetOrigin(0, 0);
    const bool result = AcquireImage(imageName);
    SetFrameCount(1);
    return result;
}

void CVisual::SetImage(int32_t newWidth, int32_t newHeight, int32_t bits)
{
    Release(image);
    image = new CSharedImage(newWidth, newHeight, bits);
}

void CVisual::SetFrameCount(int32_t n)
{
    frame_count = n > 0 ? n : 1;  // a file's 0 frames would divide by zero
    // Whole division drops the rest: 100 pixels in 3 frames give 33 each, frame 2 covers columns
    // 66 to 98, and column 99 is never shown.
    frame_width = image ? image->width / frame_count : 0;
    SetFrame(0);
}

void CVisual::SetFrame(int32_t n)
{
    current_frame = n;
    if (image)
        source_rect = plat::Rect{n * frame_width, 0, n * frame_width + frame_width, image->height};
}

// Counts one tick a call and, unlike AdvanceAnimation, pays no heed to play_once. With
// ticks_per_frame 3, every third call moves on a frame.
void CVisual::AnimationTick()
{
    if (++tick_counter < ticks_per_frame || ticks_per_frame == 0)
        return;
    const int32_t f = (current_frame + 1) % frame_count;
    SetFrame(f);
    tick_counter = 0;
    if (f == 0)
        wrapped = 1;
}

void CVisual::AdvanceAnimation(int32_t ticks)
{
    if (ticks_per_frame == 0)
        return;
    // Several frames can pass in one call: counter 3 plus 10 ticks at 4 per frame gives 3 frames
    // and a counter of 1, so frame 2 of 4 goes to 5, wraps and shows frame 1. The sums are 64-bit
    // so that they cannot overflow.
    const int64_t c = int64_t(tick_counter) + ticks;
    const int64_t q = c / ticks_per_frame;
    tick_counter = static_cast<int32_t>(c % ticks_per_frame);
    const int64_t n = int64_t(current_frame) + q;
    if (n >= frame_count) {
        wrapped = 1;
        if (play_once) {
            SetFrame(0);
            tick_counter = 0;
            ticks_per_frame = 0;
            return;
        }
    }
    SetFrame(static_cast<int32_t>(n % frame_count));
}

bool CVisual::AcquireImage(const char* imageName)
{
    // The name may be the key of the image released here: copied first.
    char name[256];
    CopyImageName(name, sizeof name, imageName);
    // Released before the search: if this was the last reference, even the same name is loaded
    // from its file again. The frame fields are not touched here, so SetFrameCount has to follow.
    Release(image);
    image = nullptr;
    if (CSharedImage* cached = imagecache::Find(name)) {
        ++cached->reference_count;
        image = cached;
        return true;
    }
    image = new CSharedImage(name);
    Push(image);
    // Once per name (the cache keeps the empty image): a front-end picture that is not there
    // shows black boxes for the menu. The front end ships all of its own; elsewhere a picture
    // the world does not make is the world's choice.
    // A picture that could not load stands as the dummy picture where the game ships one.
    const bool missing = image->width <= 0 || strcasecmp(image->name, kDummyName) == 0;
    if (missing && strncasecmp(name, kFrontEndPictures, std::strlen(kFrontEndPictures)) == 0) {
        LogDebug("\tERROR : The picture %s is missing or no bitmap; it shows as black!\n", name);
        ++ExternalErrorCount;
    }
    return true;
}

bool CVisual::ReleaseImage()
{
    if (!image)
        return false;
    Release(image);
    image = nullptr;
    return true;
}

bool CVisual::MakeImagePrivate()
{
    if (!image || !image->key[0])
        return false;
    char key[256];
    CopyImageName(key, sizeof key, image->key);
    Release(image);
    // Loaded afresh from the file and not put into the cache, so later changes to it stay with
    // this visual. Changes made in memory to the shared image are not carried over.
    image = new CSharedImage(key);
    return true;
}

bool CVisual::CompressImage() { return image && image->CompressToRunLength(frame_count); }

int32_t CVisual::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    clip_rect = plat::Rect{left, top, right, bottom};
    return right;
}

// Reaches every visual that shares the image; MakeImagePrivate beforehand keeps the change to one.
CSharedImage* CVisual::SetPalette(CPalette* newPalette)
{
    if (image)
        image->palette = newPalette;
    return image;
}

CVisualContainer::~CVisualContainer()
{
    // Unlinked before it goes: a child may take itself out of the list as it is deleted.
    while (children.head) {
        CDrawable* child = children.head->value;
        children.RemoveNode(children.head);
        delete child;
    }
}

int32_t CVisualContainer::HandleEvent(CKVEvent* event)
{
    // The tail is drawn last and so lies on top; going backwards offers the event to the topmost
    // child first.
    for (auto* n = children.tail; n; n = n->prev) {
        CDrawable* child = n->value;
        const int32_t answer = child->HandleEvent(event);
        if (answer == 0)
            continue;
        if (answer == 1) {
            children.RemoveNode(n);
            delete child;
        } else if (answer == 2) {
            // Moving the child to the tail brings it to the front, for drawing and for later
            // events.
            children.RemoveNode(n);
            children.AddTail(child);
        }
        // The first child with an answer other than 0 ends the pass. The loop must not go on from
        // here, since n may have been removed above.
        return 3;
    }
    return 0;
}

int32_t CVisualContainer::Draw(int32_t argument)
{
    for (auto* n = children.head; n; n = n->next)
        n->value->Draw(argument);
    return 0;
}

void CVisualContainer::DrawReversed(int32_t argument)
{
    for (auto* n = children.tail; n; n = n->prev)
        n->value->Draw(argument);
}
