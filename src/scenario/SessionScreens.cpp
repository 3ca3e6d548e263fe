/*
 * Defines the one shared table of screen hooks, initially all null.
 */
#include "scenario/SessionScreens.h"

CSessionScreens SessionScreens;
