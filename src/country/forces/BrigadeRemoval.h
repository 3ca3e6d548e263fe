// The check the host makes before it draws the id of the brigade a division gives up.
#pragma once

class CCountry;
class CKVEvent;

/** Whether the country's handling of the removal would make a stand-alone brigade of the event's
 *  slot of a division the country owns or commands (the new id aside). */
bool RemovalMakesBrigade(const CCountry& country, const CKVEvent& event);
