// The sample world's AI preference files.
#pragma once
#include <string>
#include <utility>
#include <vector>

/** (game path, text with '\n' line ends) of every AI file of the sample world and its mod. */
std::vector<std::pair<std::string, std::string>> AIFileTexts();
/** The two default files alone (ai\default.ai, ai\minor_default.ai): they name no province or tag. */
std::vector<std::pair<std::string, std::string>> DefaultAIFileTexts();
