// The topic texts of the help catalogue (kept apart from the lookup logic because they are long).
#pragma once
#include "help/help_topics.h"

#include <vector>

namespace tiku {

std::vector<HelpTopic> MakeHelpCatalogue();

} // namespace tiku
