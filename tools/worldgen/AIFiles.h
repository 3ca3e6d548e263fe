// The sample world's AI preference files.
#pragma once
#include <string>
#include <utility>
#include <vector>

/** (game path, text with '\n' line ends) of every AI file of the sample world and its mod. */
std::vector<std::pair<std::string, std::string>> AIFileTexts();
