// The convoy lists of the provinces and ports, laid from every country's convoys.
#pragma once

/** The hourly laying: only when a convoy, a route, a port or the lists changed since the last one. */
void RebuildConvoyListsWhenChanged();
