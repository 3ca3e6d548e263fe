// On the host: the countries of new objects whose ids the host gave a client's creation before the
// creation has run, so the client's follow-ups naming them are taken. Kept with the host's ids in
// place of the clients' (ObjectRegistry.h), for one game.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

/** The host gave `given` to a new object of that country whose creation has not run yet. */
void NoteCountryOfNewObject(const CObjectId& given, uint32_t country);
/** The country noted for the id; false when none was noted. */
bool CountryOfNewObject(const CObjectId& given, uint32_t& country);
