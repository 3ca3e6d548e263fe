/*
 * Puts building orders on the map, each as a sprite with a progress bar, and reads and writes them
 * as script blocks. Progress is derived from the start, end and current dates on a timer tick, and
 * the bar is set again when the percentage differs from the last one shown. Action and level go to
 * the sprite, which also supplies the position when an order is saved. Reading an end date
 * schedules the order's expiry from the id and province read by then, so those keys must come
 * first in the block. The list owns its orders and passes drawing, events and tooltip queries to
 * them in list order.
 */
#include "map/Construction.h"

#include <atomic>
#include <cstdio>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/WorldMap.h"
#include "graphics/MapSprite.h"
#include "map/Province.h"
#include "map/ScriptBlocks.h"

namespace {

constexpr int32_t kKeyTag = 266;
constexpr int32_t kKeyAction = 318;
constexpr int32_t kKeyStartDate = 342;
constexpr int32_t kKeyEndDate = 343;
constexpr int32_t kKeyLevel = 242;
constexpr int32_t kKeySuccess = 365;
constexpr int32_t kKeyFlags = 499;

// Falls back to a default date when there is no current game date, so callers need no null check.
CGameDate CurrentDate()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

uint32_t MapLayerMask() { return MapViewSettings.layer_mask; }

// Atomic, so orders made and deleted on different threads are still counted right. The relaxed
// order covers the count alone: reading it says nothing about other memory.
std::atomic<int64_t> LiveConstructions{0};

}  // namespace

// From 28 January to 3 March of one year gives (0 - 1 + 3) * 30 - 28 + 3 = 35. The result is
// negative when the second date is the earlier one.
int32_t WholeDaysBetween(const CGameDate& from, const CGameDate& to)
{
    return ((to.year - from.year) * 12 - from.month + to.month) * 30 - from.day + to.day;
}

// The start date is today's, whatever the end date. The id stays null until the caller sets it.
CConstruction::CConstruction(int32_t action, uint32_t layerFlags, const CGameDate& endDate, int32_t provinceId,
                             uint32_t countryId, int32_t level, uint8_t succeeded)
    : sprite(new CMapSprite), success(succeeded), flags(layerFlags), startdate(CurrentDate()), enddate(endDate),
      country(countryId), province(provinceId)
{
    LiveConstructions.fetch_add(1, std::memory_order_relaxed);
    sprite->SetAction(action);
    // Level 0 means none given: the sprite keeps the level it was made with.
    if (level != 0)
        sprite->SetLevel(level);
}

// Today's date stands as the start when the block read afterwards has no start date.
CConstruction::CConstruction() : sprite(new CMapSprite), startdate(CurrentDate())
{
    LiveConstructions.fetch_add(1, std::memory_order_relaxed);
}

CConstruction::~CConstruction()
{
    delete sprite;
    LiveConstructions.fetch_sub(1, std::memory_order_relaxed);
}

int64_t CConstruction::GetLiveCount() { return LiveConstructions.load(std::memory_order_relaxed); }

int32_t CConstruction::ComputePercent(const CGameDate& now) const
{
    const int32_t total = WholeDaysBetween(startdate, enddate);
    // Also keeps the division below from dividing by zero.
    if (total == 0)
        return 100;  // started and ending on one day: nothing is left to build
    // Multiplying first keeps the fraction: 15 of 60 days gives 1500 / 60 = 25, where 15 / 60
    // would give 0. The result is not clamped, so a date past the end gives more than 100 and one
    // before the start less than 0.
    return 100 * WholeDaysBetween(startdate, now) / total;
}

int32_t CConstruction::HandleEvent(CKVEvent* event)
{
    if (event && event->GetType() == _CKVEVT_TIMER_TICK_LOOP_) {
        const int32_t percent = ComputePercent(CurrentDate());
        // The bar is set again just when the whole percentage moves. The field starts at -1, so an
        // order at 0 percent still gets its first value.
        if (percent != shown_percent) {
            bar.SetValueCountryColour(percent, country);
            shown_percent = percent;
        }
    }
    // A null event skips the bar but is still handed on.
    return sprite->HandleEvent(event);
}

void CConstruction::SetPosition(int32_t x, int32_t y)
{
    sprite->SetPosition(x, y);
    // The height is read at this moment, so the picture should be chosen before the position is
    // set; Add and LoadFromScript both do it in that order.
    bar.SetPosition(x, y + sprite->GetHeight() / 2);
}

int32_t CConstruction::Draw(CImage* target)
{
    // An order whose flags are 0 shares no bit with any mask and is not drawn.
    if (flags & MapLayerMask()) {
        sprite->SetTarget(target);
        sprite->Draw(0);
        bar.Draw(0);
    }
    return 0;
}

bool CConstruction::HitTest(int32_t x, int32_t y) const { return bar.HitTest(x, y) || sprite->HitTest(x, y); }

const char* CConstruction::GetTooltip(int32_t x, int32_t y)
{
    static char text[256];
    if (!HitTest(x, y))
        return nullptr;
    const CGameDate now = CurrentDate();
    // An order that ends now or has ended gives an empty text, not null, so GetTooltipAt stops at
    // it and looks no further.
    if (!enddate.IsAfter(now)) {
        text[0] = '\0';
        return text;
    }
    CGameDate span;
    enddate.Difference(span, now);
    // A span of 1 year and 2 months counts as 14. Under one month the second text is used, which
    // takes no number.
    const int32_t months = span.year * 12 + span.month;
    if (months > 0)
        FormatText(text, sizeof text, TextDB.GetText("CONSTRUCTIONREMAIN"), months);
    else
        FormatText(text, sizeof text, TextDB.GetText("CONSTRUCTIONREMAIN2"));
    return text;
}

int32_t CConstruction::LoadFromScript(CStatementReader& reader)
{
    // Kept aside until the closing brace, because SetPosition needs both coordinates and the
    // sprite's final height.
    int32_t x = 0;
    int32_t y = 0;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            const int32_t value = TextToInt(reader.rhs.text);
            switch (reader.lhs.kind) {
            case kKeyId: {
                // Read into a copy, so a broken id block leaves the order's own id as it was.
                CObjectId read = id;
                if (reader.rhs.kind != kTokenOpenBrace || ReadObjectId(read, reader) != 0) {
                    reader.ReportError("construction: Unexpected field");
                    return -2;
                }
                SetId(read);
                break;
            }
            case kKeyAction: sprite->SetAction(value); break;
            case kKeyProvince:
                // A bad province is logged and counted, the earlier value stays, and reading goes
                // on.
                if (IsValidProvinceId(value)) {
                    province = value;
                } else {
                    LogDebug("\tERROR : Invalid construction province [%d] in %s, line %d!\n", value, reader.FileName(),
                             reader.MessageLine());
                    ++ExternalErrorCount;
                }
                break;
            case kKeyFlags: flags = static_cast<uint32_t>(value); break;
            case kKeyStartDate:
            case kKeyEndDate: {
                CGameDate& date = reader.lhs.kind == kKeyStartDate ? startdate : enddate;
                const bool end = reader.lhs.kind == kKeyEndDate;
                if (reader.rhs.kind != kTokenOpenBrace) {
                    reader.ReportError("construction: Unexpected field");
                    return -2;
                }
                const int32_t read = date.Read(reader);
                // A failed date ends the whole block with the date reader's own result.
                if (read != 0)
                    return read;
                // The expiry goes to the province read so far; without one the order cannot expire there.
                if (end && IsValidProvinceId(province)) {
                    // Carries the id and province as they stand now; either key coming later in
                    // the block would not reach the event. Write puts both ahead of the end date.
                    CKVEvent24E* expiry =
                        new CKVEvent24E(_CKVEVT_EXPIRE_CONSTRUCTION_, CObjectId(kKindProvince, static_cast<uint32_t>(province)));
                    expiry->SetIdAt14(id);
                    expiry->SetU32At20(static_cast<uint32_t>(province));
                    ScheduleEventLocal(expiry, enddate);
                }
                break;
            }
            case kKeyX: x = value; break;
            case kKeyY: y = value; break;
            case kKeyTag: country = GetCountryIdByTag(reader.rhs.text); break;
            case kKeyLevel: sprite->SetLevel(value); break;
            case kKeySuccess: success = reader.rhs.kind == kKeyYes ? 1 : 0; break;
            default: reader.ReportError("construction: Unexpected field"); return -2;
            }
            continue;
        }
        if (r == 0) {
            // Steps past the closing brace, so the caller goes on behind the block.
            reader.Next();
            SetPosition(x, y);
            return 0;
        }
        if (r == -1)
            return -1;  // cut off by the end of the file
    }
}

// The order holds no coordinates of its own, so they are asked from the sprite. The id and
// province must stay ahead of the end date, since LoadFromScript schedules the expiry as soon as
// it reads that date.
CScriptNode* CConstruction::Write()
{
    CPoint at;
    sprite->GetScreenPosition(&at);
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyId, id.MakeNode()));
    block->AddChild(new CPairNode(kKeyAction, new CIntNode(sprite->GetAction())));
    block->AddChild(new CPairNode(kKeyProvince, new CIntNode(province)));
    block->AddChild(new CPairNode(kKeyFlags, new CIntNode(static_cast<int32_t>(flags))));
    block->AddChild(new CPairNode(kKeyStartDate, MakeDateNode(startdate)));
    block->AddChild(new CPairNode(kKeyEndDate, MakeDateNode(enddate)));
    block->AddChild(new CPairNode(kKeyX, new CIntNode(at.x)));
    block->AddChild(new CPairNode(kKeyY, new CIntNode(at.y)));
    block->AddChild(new CPairNode(kKeyTag, new CIdNode(CObjectId(kKindCountry, country))));
    return block;
}

CConstruction* CConstructionList::Add(int32_t action, int32_t x, int32_t y, uint32_t layerFlags,
                                      const CGameDate& endDate, int32_t provinceId, uint32_t countryId, int32_t level,
                                      uint8_t succeeded)
{
    // The list takes ownership; the returned pointer is for filling in the order and must not be
    // deleted by the caller.
    CConstruction* order = new CConstruction(action, layerFlags, endDate, provinceId, countryId, level, succeeded);
    order->SetPosition(x, y);
    AddTail(order);
    return order;
}

void CConstructionList::DrawAll(CImage* target)
{
    for (Node* n = head; n; n = n->next)
        n->value->Draw(target);
}

int32_t CConstructionList::BroadcastEvent(CKVEvent* event)
{
    if (!head)
        return 0;
    // The next link is read after the handler returns, so a handler must not delete or unlink the
    // order it runs on.
    for (Node* n = head; n; n = n->next)
        n->value->HandleEvent(event);
    return 0;
}

const char* CConstructionList::GetTooltipAt(int32_t x, int32_t y)
{
    for (Node* n = head; n; n = n->next)
        if (const char* text = n->value->GetTooltip(x, y))
            return text;
    return nullptr;
}
