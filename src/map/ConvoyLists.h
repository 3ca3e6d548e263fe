// Set by everything that changes a province's convoy lists or a port outside their hourly laying:
// the lists are then laid again at the next hour even when no convoy changed.
#pragma once

extern bool ConvoyListsTouched;
