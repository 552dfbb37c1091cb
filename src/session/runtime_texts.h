#pragma once
// The table of the English texts the program translates while it runs: messages, prompts, hints, unit and
// statistics words. Collecting mode writes them as "Z." entries; windows' own captions are not in it.

#include <vector>

// Every such text once, in no particular order.
const std::vector<const char*>& RuntimeTexts();
