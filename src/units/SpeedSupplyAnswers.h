// What a moving army's step time asked of its supply, handed to its organisation step later in the
// same hour: the in-supply answer, asked once rather than twice.
#pragma once

class CLandUnit;
class CUnit;
struct CUnitHourShared;

/** Between these two calls the army's speed notes what it found of its supply (the step
 *  adjustment's travel time); the noting begins afresh each time. */
void BeginSpeedSupplyAnswers(const CUnit& army);
void EndSpeedSupplyAnswers();
/** Called by the army's speed: kept only for the army the noting began for. */
void NoteSpeedInSupply(const CLandUnit& army, bool inSupply);
/** After the organisation step's BeginUnit, within a country's walk: the answer noted for the unit,
 *  where nothing it reads can have changed since (no event routed, no owner table changed, the
 *  army's owner, controller, province, carrier and battles as they were; as within the step, it
 *  is asked again after a draw that turns a stock or pool). An answer the step knows already is
 *  kept. */
void OfferSpeedSupplyAnswers(const CUnit& unit, CUnitHourShared& shared);
/** No answer is noted any more (the end of the unit's hour). */
void ForgetSpeedSupplyAnswers();
