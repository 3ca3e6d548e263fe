// The transport fleets' moves, splits, merges and rebasing, shared by the tracking, the transport
// pass and the invasion launch.
#include "ai/transport/TransportMinister.h"

int32_t AITransportMinister::SendFleetTo(CNavalUnit*, int32_t) { return 3; }
CNavalUnit* AITransportMinister::SplitTransports(CNavalUnit*, int32_t) { return nullptr; }
void AITransportMinister::MergeIdleFleets(CNavalUnit*) {}
bool AITransportMinister::NeedsRebase(CNavalUnit*) { return false; }
int32_t AITransportMinister::ChooseBase(CNavalUnit*) { return 0; }
int32_t AITransportMinister::FindGatheringPoint() { return 0; }
bool AITransportMinister::IsBeingBoarded(CNavalUnit*) const { return false; }
bool AITransportMinister::IsUnloading(CNavalUnit*) const { return false; }
CObjectId AITransportMinister::CreateArmy(int32_t, CCountry*) { return kNullId; }
bool AITransportMinister::HasEnemyArmyIn(int32_t) const { return false; }
