// libFuzzer target for the FTP operation text: any text is understood or refused with a
// reason, and an understood one carries only names that can go into an FTP command.
#include "platform/inet_operation.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const tiku::FtpOperation op =
        tiku::ParseFtpOperation(text, [](const QString& name) { return name.size() % 3 == 0; });
    if (!op.error.isEmpty()) return 0;
    for (const QString& arg : op.args)
        if (!tiku::IsUsableFtpName(arg)) std::abort();
    return 0;
}
