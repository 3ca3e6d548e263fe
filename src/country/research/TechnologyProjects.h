// What the technology handlers of a country share.
#pragma once

#include "core/LinkedList.h"

class CTechApplication;
class CTechProject;

/** The technology is done: its projects go, their teams are free for other work. */
void EndTechProjects(CLinkedList<CTechProject*>& projects, const CTechApplication* technology);
