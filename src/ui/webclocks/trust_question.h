// The question about a server the upload does not trust yet: what it shows (its host key or
// certificate, and what is stored for it when it changed), asked in a box. The answer goes back
// to the web clocks service, which keeps the files.
#pragma once
#include "core/webclocks/server_trust.h"

#include <QString>

namespace tiku {

QString TrustQuestionText(const TrustQuestion& question);
QString TrustQuestionTitle(const TrustQuestion& question);
// Asks; true for yes. A change is a warning, and no is the cautious answer.
bool AskToTrust(const TrustQuestion& question);

} // namespace tiku
