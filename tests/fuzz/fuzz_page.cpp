// libFuzzer target for the web page splitter: any page either is refused or splits so that a
// rewritten region leaves every byte outside it as it was.
#include "core/webclocks/page_writer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    tiku::PageParts parts;
    if (tiku::SplitPage(file, &parts) != tiku::PageCheck::Ok) return 0;
    if (parts.preEnd < 0 || parts.preEnd > parts.postStart || parts.postStart > parts.whole.size())
        std::abort();
    const QByteArray rewritten = tiku::ComposePage(parts, tiku::ClearedRegion());
    tiku::PageParts again;
    if (tiku::SplitPage(rewritten, &again) != tiku::PageCheck::Ok) std::abort();
    if (again.pre() != parts.pre() || again.post() != parts.post()) std::abort();
    return 0;
}
