// libFuzzer target for the time source reply: reading by positions, the conversion to local
// time and the date rule must take any bytes without crashing and give only real times.
//
// The first four bytes choose the source index, the local zone and the time since the reply;
// the rest is the reply, decoded as the transfer control decodes a reply without a charset.
#include "core/timesync/date_time_text.h"
#include "core/timesync/time_reply.h"

#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int source = data[0] % 47;                        // 0..46: both ends and beyond
    const float localToGmt = (int8_t(data[1]) % 30) / 2.0f; // -14.5 .. 14.5 in half hours
    const qint16 localDst = data[2] % 2 ? -1 : 0;
    const bool asText = data[3] % 2;
    const qint64 extraMs = qint64(data[3] >> 1) * 97; // 0 .. about 12 s after the reply
    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    const QString reply = asText ? decode(bytes) : QString::fromLatin1(bytes);

    const tiku::TimeReplyReading r = tiku::ReadTimeReply(reply, source);
    check(r.outcome == tiku::TimeReplyReading::Outcome::Implausible ||
          tiku::IsPlausibleTimeReply(reply));
    check(r.timeText.size() <= 9);
    const tiku::LocalTimeSetting s = tiku::ConvertTimeReply(r, localToGmt, localDst, extraMs);
    if (s.ok) {
        check(r.outcome == tiku::TimeReplyReading::Outcome::Read);
        check(s.time.isValid());
        // The text shows the whole second the time to set is in.
        const QTime whole(s.time.hour(), s.time.minute(), s.time.second());
        check(s.timeText.size() == 8 && tiku::ReadTimeOfDay(s.timeText) == whole);
        if (s.date) check(s.date->isValid() && r.dateKnown && !r.bst && source != 4);
    } else {
        check(!s.date);
    }
    // The general readers on their own.
    (void)tiku::ReadTimeOfDay(reply);
    (void)tiku::ReadDate(reply);
    return 0;
}
