// One press of the DST panel's search over a full DST info file: a place found near the end of
// the text and a place that is not in it (each search reads the whole text up to its answer).
#include "core/clocks/dst_search.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

namespace {

using namespace tiku;

constexpr qsizetype kTextBytes = 32 * 1024;

// Windows-1252 entries in the file's own shape, about 32 KB, with "Zanzibar" as the last one.
QByteArray dstBytes() {
    static const char* const kPlaces[] = {
        "Tijuana, Mexico (Baja Norte)", "Tirana, Albania",   "Tokyo, Japan",
        "Toronto, Ontario, Canada",     "Trinidad & Tobago", "Tunis, Tunisia",
        "Ujung-Pandang, Indonesia",     "Ume\xe5, Sweden"};
    const QByteArray last = "Zanzibar, Tanzania = GMT+3\r\nNo DST\r\n";
    QByteArray text = "TIME ZONES AND DAYLIGHT SAVING TIME\r\n\r\n";
    for (int i = 0; text.size() + 120 + last.size() < kTextBytes; ++i)
        text +=
            QByteArray(kPlaces[i % 8]) + " " + QByteArray::number(i) + " = GMT" +
            (i % 3 ? "+" : "-") + QByteArray::number(i % 12) +
            "\r\nDST begins last Sun. in Mar. 02:00.\r\nDST ends last Sun. in Oct. 02:00.\r\n\r\n";
    return text + last;
}

// The text as the panel gets it: written as "dst.txt" record 1 and read back by the real reader.
const QString& panelText() {
    static const QString text = [] {
        const QByteArray bytes = dstBytes();
        QByteArray record(2, '\0');
        qToLittleEndian<quint16>(quint16(bytes.size()), record.data());
        record += bytes;
        record.resize(kDstRecordLength, '\0');
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("dst.txt")));
        f.open(QIODevice::WriteOnly);
        f.write(record);
        f.close();
        return ReadDstFile(f.fileName());
    }();
    return text;
}

void BM_DstSearch(benchmark::State& state, const char* wanted, DstSeekResult::Kind expected) {
    const QString& text = panelText();
    if (text.size() < kTextBytes - 200) {
        state.SkipWithError("the DST file was not read whole");
        return;
    }
    const QString searchText = QString::fromLatin1(wanted);
    DstSeekResult r;
    for (auto _ : state) {
        DstSearchState fresh; // every search from the top, as after opening the panel
        r = GoSeekIn(text, searchText, fresh);
        benchmark::DoNotOptimize(r.start);
    }
    if (r.kind != expected) state.SkipWithError("unexpected search result");
    state.counters["text_chars"] = double(text.size());
    state.counters["match_at"] = r.kind == DstSeekResult::Found ? r.start : -1;
}
BENCHMARK_CAPTURE(BM_DstSearch, hit_near_end, "zanzibar", DstSeekResult::Found)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DstSearch, miss, "atlantis", DstSeekResult::NotFound)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
