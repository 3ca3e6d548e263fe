// The sample world's research: the nine technology files, their pictures, the tech team files of
// the countries and the texts they name.
#pragma once
#include <string>
#include <utility>
#include <vector>

/** (game path, text with '\n' line ends) of the technology, team and text files. */
std::vector<std::pair<std::string, std::string>> TechFileTexts(const std::vector<std::string>& countryTags);
/** Writes the small tree pictures under gfx/interface/tech; false when one cannot be written. */
bool WriteTechPictures();
