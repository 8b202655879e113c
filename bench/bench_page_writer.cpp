// One minute's page write (read, check, split, build the table, write whole beside and rename;
// or, for a page with several links, in place) against the floor it cannot beat: reading the
// same page and writing it back whole beside it and renaming, without keeping anything else.
#include "core/webclocks/page_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

using namespace tiku;

// An HTML page of about the given size with the two tags in its middle.
QByteArray makePage(qsizetype bytes) {
    const QByteArray para = "<P>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</P>\r\n";
    QByteArray half;
    while (half.size() < bytes / 2)
        half += para;
    return "<HTML><BODY>\r\n" + half + "<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n" + half +
           "</BODY></HTML>\r\n";
}

RegionInputs inputs() {
    RegionInputs in;
    in.clocks = {{{"16:41", "Mon", "WELCOME"},
                  {"01:41", "Tue", "Tokyo"},
                  {"11:41", "Mon", "New York"},
                  {"22:11", "Mon", "Delhi"},
                  {"06:41", "Mon", "Honolulu"}}};
    in.gmtDay = "Mon";
    in.imagePath = "/clocks/";
    in.imageBase = "TKG3";
    in.imageExt = ".gif";
    in.today = QDate(2026, 3, 9);
    return in;
}

QString preparePage(const QTemporaryDir& dir, qsizetype bytes) {
    const QString path = dir.filePath("index.html");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(makePage(bytes));
    return path;
}

void BM_PageWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = preparePage(dir, state.range(0));
    const RegionInputs in = inputs();
    for (auto _ : state) {
        const PageUpdate u = UpdatePage(path, &in);
        if (!u.written || u.how.way != WriteWay::Replace)
            state.SkipWithError("the page was not written by replacing it");
        benchmark::DoNotOptimize(u.page.size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The same write where the page has a second hard link: rewritten in place, read back, compared.
void BM_PageWriteInPlace(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = preparePage(dir, state.range(0));
    if (::link(QFile::encodeName(path).constData(),
               QFile::encodeName(dir.filePath("second.html")).constData()) != 0) {
        state.SkipWithError("no hard link");
        return;
    }
    const RegionInputs in = inputs();
    for (auto _ : state) {
        const PageUpdate u = UpdatePage(path, &in);
        if (!u.written || u.how.way != WriteWay::InPlace)
            state.SkipWithError("the page was not written in place");
        benchmark::DoNotOptimize(u.page.size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PlainReadAndRewrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = preparePage(dir, state.range(0));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        f.close();
        if (!WriteFileAtomically(path, bytes)) state.SkipWithError("the page was not written");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Wall time decides the iteration count: most of a write is waiting for the disk.
BENCHMARK(BM_PageWrite)
    ->Arg(10 * 1024)
    ->Arg(1024 * 1024)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageWriteInPlace)->Arg(10 * 1024)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReadAndRewrite)
    ->Arg(10 * 1024)
    ->Arg(1024 * 1024)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
