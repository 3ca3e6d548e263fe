// The units standing in a province.
#pragma once

#include "core/LinkedList.h"

class CUnit;

class CUnitList : public CLinkedList<CUnit*> {};
