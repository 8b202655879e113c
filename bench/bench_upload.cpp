// One upload of a 10 KB page as the web clocks do it each minute (under a temporary name, then
// renamed over the page), to each local server: pyftpdlib, vsftpd without and with TLS, and
// sshd's SFTP. The servers are the test suite's fixtures; they need root, else the run says so.
#include "platform/inet.h"
#include "support/daemons.h"
#include "support/peers.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace tiku;

QByteArray page10k() {
    QByteArray half;
    while (half.size() < 5 * 1024)
        half += "<P>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</P>\r\n";
    return "<HTML><BODY>\r\n" + half + "<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n" + half +
           "</BODY></HTML>\r\n";
}

// Runs one operation to its end; false with the reason when it failed.
bool finish(Inet& inet, bool started, QString* why) {
    if (!started) {
        *why = inet.ResponseInfo();
        return false;
    }
    QEventLoop loop;
    int last = 0;
    const auto c = QObject::connect(&inet, &Inet::StateChanged, &loop, [&](int state) {
        if (state == Inet::icError || state == Inet::icResponseCompleted) {
            last = state;
            loop.quit();
        }
    });
    if (inet.StillExecuting()) loop.exec();
    QObject::disconnect(c);
    if (last != Inet::icResponseCompleted) *why = inet.ResponseInfo();
    return last == Inet::icResponseCompleted;
}

void uploadLoop(benchmark::State& state, Inet& inet, const QString& error) {
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QTemporaryDir dir;
    const QString local = dir.filePath("index.html");
    QFile f(local);
    f.open(QIODevice::WriteOnly);
    f.write(page10k());
    f.close();
    for (auto _ : state) {
        QString why;
        if (!finish(inet, inet.ExecutePut(local, "index.html.part"), &why) ||
            !finish(inet, inet.ExecuteRename("index.html.part", "index.html"), &why)) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
    }
}

void configure(Inet& inet, const QString& url, const QString& user, const QString& password) {
    inet.setURL(url);
    inet.setUserName(user);
    inet.setPassword(password);
    inet.setRequestTimeout(20);
}

void BM_UploadPyftpdlib(benchmark::State& state) {
    test::FtpPeer peer;
    Inet inet;
    configure(inet, QStringLiteral("127.0.0.1:%1").arg(peer.port()), peer.user(), peer.password());
    uploadLoop(state, inet, peer.ok() ? QString() : peer.error());
}

void vsftpd(benchmark::State& state, bool tls) {
    test::LocalAccount account;
    test::TestAuthority authority;
    test::VsftpdServer::Options options;
    if (tls) options.tls = &authority;
    test::VsftpdServer server(account, options);
    Inet inet;
    InetTrust trust;
    trust.caFile = authority.caFile(); // the test's own authority, as a host's CA file
    inet.setTrust(trust);
    configure(inet,
              QString::fromLatin1(tls ? "ftps://" : "") +
                  QStringLiteral("127.0.0.1:%1").arg(server.port()),
              account.user(), account.password());
    uploadLoop(state, inet,
               !authority.ok() ? authority.error()
               : server.ok()   ? QString()
                               : server.error());
}
void BM_UploadVsftpd(benchmark::State& state) {
    vsftpd(state, false);
}
void BM_UploadVsftpdTls(benchmark::State& state) {
    vsftpd(state, true);
}

void BM_UploadSftp(benchmark::State& state) {
    test::LocalAccount account;
    test::SshdServer server(account, QString());
    Inet inet;
    configure(inet, QStringLiteral("sftp://127.0.0.1:%1").arg(server.port()), account.user(),
              account.password());
    if (server.ok()) { // the first visit learns the host key, as the user's "Yes" would
        QString why;
        finish(inet, inet.ExecutePut(QCoreApplication::applicationFilePath(), "probe"), &why);
        InetTrust trust;
        trust.hostKeys << inet.RefusedHostKey();
        inet.setTrust(trust);
    }
    uploadLoop(state, inet, server.ok() ? QString() : server.error());
}

BENCHMARK(BM_UploadPyftpdlib)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadVsftpd)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadVsftpdTls)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadSftp)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
