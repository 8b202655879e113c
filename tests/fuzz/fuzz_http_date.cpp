// libFuzzer target for the Date header of an HTTP reply: any bytes as a header value, or as a
// list of header lines, must give either nothing or a date line that the time source reader
// takes as a plausible, readable time with the date it came from.
#include "core/timesync/http_date.h"
#include "core/timesync/time_reply.h"

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto t = tiku::ReadHttpDate(bytes)) {
        check(t->isValid() && t->timeSpec() == Qt::UTC);
        const QString line = tiku::DateLineOf(*t);
        check(line.size() == 28);
        const tiku::TimeReplyReading r = tiku::ReadTimeReply(line, 1);
        check(r.outcome == tiku::TimeReplyReading::Outcome::Read);
        check(r.utcZone && r.dateKnown);
        check(r.hour == t->time().hour() && r.minute == t->time().minute() &&
              r.second == t->time().second());
    }
    const auto line = tiku::DateLineFromHeaders(bytes.split('\n'));
    if (line) check(tiku::IsPlausibleTimeReply(*line));
    return 0;
}
