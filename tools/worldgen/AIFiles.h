// The sample world's AI preference files.
#pragma once
#include <string>
#include <utility>
#include <vector>

/** (game path, text with '\n' line ends) of every AI file of the sample world and its mod. */
std::vector<std::pair<std::string, std::string>> AIFileTexts();
/** The AI files of a generated world whose countries have the given tags: the two defaults, war-minded
    toward every other country, and the same text under the names the sample world's files have, so that
    a game folder of the sample with a generated world over it leads no country by the sample's files. */
std::vector<std::pair<std::string, std::string>> RandomAIFileTexts(const std::vector<std::string>& tags);
/** The two default files of the sample alone (ai\default.ai, ai\minor_default.ai), as an armed world
    has them: they name no province or tag. */
std::vector<std::pair<std::string, std::string>> DefaultAIFileTexts();
