// The script writer of scenario and saved-game files; its token output is declared in core, where
// the node tree prints through it.
#pragma once
#include "core/ScriptOutput.h"
