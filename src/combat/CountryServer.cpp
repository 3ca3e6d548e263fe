#include "combat/CountryServer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "scenario/GameSession.h"
#include "units/Development.h"

namespace {

// A copy of the request's first `size` bytes as the result type, addressed anew. The requests
// carry no decision of the host: going through it puts every machine's execution in one order.
CKVEvent* CountryResult(const CKVEvent* request, uint16_t type, uint16_t size, const CObjectId& receiver)
{
    auto* block = new uint8_t[size]();
    std::memcpy(block, request->data, std::min<size_t>(size, request->blockSize));
    WriteLE16(block, type);
    CKVEvent* result = CreateEventOfClass(type, block, size);
    if (!result) {
        delete[] block;
        return nullptr;
    }
    result->ownsData = 1;
    result->SetStamp(CGameDate());
    result->SetReceiver(receiver);
    return result;
}

void SendCountryResult(CKVEvent* result)
{
    if (result)
        SendEventNow(result);
}

CObjectId RequestCountryAddress(uint32_t country) { return CObjectId(kKindCountry, country); }

// A forwarded request goes to the object it names; never back to a server or to everyone, where a
// forged address would loop or reach every country.
bool IsForwardAddress(const CObjectId& id)
{
    return !id.IsNull() && id.kind != kKindGameServer && id.kind != kKindSystem && id.kind != kKindSessionRemoved &&
           id.kind != kKindTimeServer;
}

// The new objects' ids a client's request left null (its own are cleared at intake) are drawn here,
// on the host, once the request is taken; the host's own requests carry the id it drew when sending.
void DrawNewIds(CKVEvent* result, std::initializer_list<int> offsets)
{
    for (int offset : offsets)
        if (result->GetId(offset).IsNull())
            result->SetId(offset, NewDynamicId());
}

void ForwardToObject(CKVEvent* request, uint16_t size, std::initializer_list<int> newIds = {})
{
    const CObjectId target = request->GetId(14);
    if (!IsForwardAddress(target))
        return;
    CKVEvent* result = CountryResult(request, request->GetType(), size, target);
    if (result)
        DrawNewIds(result, newIds);
    SendCountryResult(result);
}

// The country whose queue holds the order; null when no country does.
CCountry* OrderCountry(CDevelopment* order)
{
    if (!order)
        return nullptr;
    if (order->owner)
        return order->owner;
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CountryTable[i] && CountryTable[i]->production_queue.Contains(order))
            return CountryTable[i];
    return nullptr;
}

bool CanStartResearch(const CKVEvent* request)
{
    const CObjectId countryId = request->GetId(14);
    CCountry* country = countryId.kind == kKindCountry ? GetCountry(countryId.id) : nullptr;
    auto* team = dynamic_cast<CTechTeam*>(FindDynamicObject(request->GetId(32)));
    auto* technology = dynamic_cast<CTechApplication*>(FindRegisteredObject(request->GetId(20)));
    return country && team && !team->project && technology && technology->GetResearchState(country) == 0;
}

}  // namespace

int32_t CCountryServer::HandleEvent(CKVEvent* event)
{
    if (!event || !IsHost())
        return 0;
    // A result keeps its request's type: one its addressee leaves unhandled is routed on and comes back
    // here while it is being sent. Taking it again would forward it for ever.
    static bool forwarding = false;
    if (forwarding)
        return 0;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(forwarding);
    switch (event->GetType()) {
    case _CKVEVT_REQ_CHANGE_POLICY_: {
        // A client's force byte is cleared at intake: only the host may force a slider.
        const uint32_t countryId = event->GetU32(22);
        CCountry* country = GetCountry(countryId);
        if (country && (event->GetU8(26) != 0 ||
                        country->CanSetPolicySlider(event->GetI32(14), event->GetI32(18))))
            SendCountryResult(CountryResult(event, _CKVEVT_EXEC_CHANGE_POLICY_, 28, RequestCountryAddress(countryId)));
        break;
    }
    case _CKVEVT_REQUEST_INVESTMENT_CHANGE_: {
        // A share that is not a number, or outside 0..1, would spread into every machine's budget.
        for (int offset = 18; offset <= 34; offset += 4) {
            float share = 0.0f;
            const uint32_t bits = event->GetU32(offset);
            std::memcpy(&share, &bits, sizeof share);
            if (!std::isfinite(share) || share < 0.0f || share > 1.0f) {
                LogDebug("\tWARNING : investment change of country %u dropped: share %d is out of range\n",
                         event->GetU32(14), (offset - 18) / 4);
                return 0;
            }
        }
        SendCountryResult(CountryResult(event, _CKVEVT_INVESTMENT_CHANGE_, 38, RequestCountryAddress(event->GetU32(14))));
        break;
    }
    case _CKVEVT_REQUEST_SET_MAINTENANCE_:
        SendCountryResult(CountryResult(event, _CKVEVT_SET_MAINTENANCE_, 26, RequestCountryAddress(event->GetU32(14))));
        break;
    case _CKVEVT_START_DEVELOPMENT_:
        ForwardToObject(event, 122, {20});
        break;
    case _CKVEVT_DEPLOY_DEVELOPMENT_:
        ForwardToObject(event, 42, {26, 32});
        break;
    case _CKVEVT_DEPLOY_TO_POOL_:
        ForwardToObject(event, 42, {26});
        break;
    case _CKVEVT_CANCEL_DEVELOPMENT_:
    case _CKVEVT_PRIO_DEVELOPMENT_:
    case _CKVEVT_UPDATE_DEVELOPMENT_: {
        const CObjectId orderId = event->GetId(14);
        CCountry* owner = OrderCountry(dynamic_cast<CDevelopment*>(FindDynamicObject(orderId)));
        if (!owner)
            break;
        const uint16_t type = event->GetType();
        CKVEvent* result = CountryResult(event, type, type == _CKVEVT_UPDATE_DEVELOPMENT_ ? 30 : 24,
                                         RequestCountryAddress(owner->GetIndex()));
        if (result && type == _CKVEVT_CANCEL_DEVELOPMENT_)
            result->SetU32(20, 0);
        SendCountryResult(result);
        break;
    }
    case _CKVEVT_PRIO_PROJECT_:
        ForwardToObject(event, 26);
        break;
    case _CKVEVT_START_PROJECT_:
        if (CanStartResearch(event))
            ForwardToObject(event, 38, {26});
        break;
    case _CKVEVT_CANCEL_PROJECT_: {
        auto* project = dynamic_cast<CTechProject*>(FindDynamicObject(event->GetId(14)));
        if (!project || !project->GetCountry())
            break;
        CKVEvent* result =
            CountryResult(event, _CKVEVT_CANCEL_PROJECT_, 24, RequestCountryAddress(project->GetCountry()->GetIndex()));
        if (result)
            result->SetU32(20, 0);
        SendCountryResult(result);
        break;
    }
    case _CKVEVT_PRIO_CONVOY_: {
        const CObjectId orderId = event->GetId(14);
        if (orderId.IsNull() || !FindDynamicObject(orderId))
            break;
        CKVEvent* result = CountryResult(event, _CKVEVT_PRIO_CONVOY_, 24, orderId);
        if (result)
            result->SetU32(20, 0);
        SendCountryResult(result);
        break;
    }
    default:
        break;
    }
    return 0;
}
