// The topic texts of the help catalogue (kept apart from the lookup logic because they are long).
#pragma once
#include "core/help/help_topic.h"

#include <vector>

namespace tiku {

std::vector<HelpTopic> MakeHelpCatalogue();

} // namespace tiku
