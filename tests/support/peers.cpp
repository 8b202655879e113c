/*
 * Starts each peer as a Python script under /usr/bin/python3 and reads the first line it prints,
 * which is its port or, for the time service, its bus address. pause and resume send SIGSTOP and
 * SIGCONT and keep paused_ in step. The destructor resumes before it terminates, and kill waits
 * for the port to close. HttpPeer picks its request log out of the same standard output.
 */
#include "support/peers.h"
#include "support/wait.h"

#include <QDeadlineTimer>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tiku::test {
namespace {

// Debian's interpreter: the one that sees python3-pyftpdlib.
constexpr const char* kPython = "/usr/bin/python3";
// Milliseconds allowed for the process to start, and again, separately, for its first line to
// arrive.
constexpr int kStartMs = 10000;

// Joins the compile-time TIKU_SOURCE_DIR, "/tests/support/" and a name such as "http_peer.py".
QString scriptPath(const char* name) {
    return QStringLiteral(TIKU_SOURCE_DIR "/tests/support/") + QLatin1String(name);
}

} // namespace

PeerProcess::PeerProcess() = default;

PeerProcess::~PeerProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    resume(); // a stopped process would not see the request to end
    process_.terminate();
    // Two seconds for an end after SIGTERM; only then SIGKILL, with a second wait so the process
    // is gone before the members are destroyed.
    if (!process_.waitForFinished(2000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

namespace {

bool acceptsConnections(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::close(fd);
    return accepted;
}

} // namespace

void PeerProcess::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(2000);
    // A server the helper started (tinyproxy) ends on its own signal a moment later: the port
    // must be closed before the test goes on, or its next request may still be served.
    if (port_ != 0) waitFor([this] { return !acceptsConnections(port_); }, 3000);
}

void PeerProcess::pause() {
    // paused_ keeps a second pause from doing anything, and keeps resume from signalling a process
    // that was never stopped.
    if (process_.state() == QProcess::NotRunning || paused_) return;
    ::kill(pid_t(process_.processId()), SIGSTOP);
    paused_ = true;
}

void PeerProcess::resume() {
    if (!paused_) return;
    // A process that has already ended gets no signal, but paused_ is still cleared.
    if (process_.state() != QProcess::NotRunning) ::kill(pid_t(process_.processId()), SIGCONT);
    paused_ = false;
}

void PeerProcess::start(const QString& script, const QStringList& args, bool firstLineIsPort) {
    if (!root_.isValid() || !work_.isValid()) {
        error_ = QStringLiteral("cannot create a temporary folder");
        return;
    }
    const QString errorLog = work_.filePath(QStringLiteral("stderr.txt"));
    // A file, not a pipe: a server that writes much must never block on it.
    process_.setStandardErrorFile(errorLog);
    process_.start(QLatin1String(kPython), QStringList{script} + args);
    // Puts the interpreter, the script, the reason and the stderr file's contents in error_, then
    // kills the process; port_ stays 0, so ok() is false.
    const auto failure = [&](const QString& what) {
        QFile log(errorLog);
        const QString output =
            log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        error_ = QStringLiteral("%1 %2: %3\n%4").arg(QLatin1String(kPython), script, what, output);
        process_.kill();
        process_.waitForFinished(2000);
    };
    if (!process_.waitForStarted(kStartMs))
        return failure(QStringLiteral("did not start (%1)").arg(process_.errorString()));
    // The wait for the first line has its own deadline, so start can take up to twice kStartMs in
    // all.
    const QDeadlineTimer deadline(kStartMs);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return failure(QStringLiteral("gave no port"));
        // qMax keeps the wait at 1 ms or more once the deadline is nearly spent, so a negative
        // value, which QProcess takes as no timeout, never reaches it.
        process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    firstLine_ = QString::fromLatin1(process_.readLine()).trimmed();
    if (!firstLineIsPort) {
        if (firstLine_.isEmpty()) return failure(QStringLiteral("gave nothing"));
        // port() then holds no real port; only ok() is meant to be read.
        port_ = 1; // started; what it gave is the first line
        return;
    }
    bool ok = false;
    const uint port = firstLine_.toUInt(&ok);
    // For example "8080" gives 8080, while "0", "70000" or "abc" fail.
    if (!ok || port == 0 || port > 65535) return failure(QStringLiteral("gave no port"));
    port_ = quint16(port);
}

HttpPeer::HttpPeer() {
    start(scriptPath("http_peer.py"), {root()});
}

QString HttpPeer::url(const QString& path) const {
    return QStringLiteral("http://") + hostPort() + path;
}

QString HttpPeer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

// Drains output until 20 ms pass with nothing new, then keeps each REQ line without its prefix, so
// "REQ GET /x" becomes "GET /x". Other lines are dropped, and requests_ grows across calls.
QStringList HttpPeer::requests() {
    // The server prints a request before it answers it: what a client has seen is there.
    while (process_.waitForReadyRead(20)) {
    }
    while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        if (line.startsWith(QLatin1String("REQ "))) requests_.append(line.mid(4));
    }
    return requests_;
}

// Flags are added only when set, so a default Options passes just the root, user and password.
FtpPeer::FtpPeer(const Options& options) : options_(options) {
    QStringList args{root(), options.user, options.password};
    if (options.readLimit > 0)
        args << QStringLiteral("--read-limit") << QString::number(options.readLimit);
    if (options.refuseRenameOver) args << QStringLiteral("--no-rename-over");
    if (options.echoPassword) args << QStringLiteral("--echo-password");
    start(scriptPath("ftp_peer.py"), args);
}

ProxyPeer::ProxyPeer() {
    start(scriptPath("proxy_peer.py"), {root()});
}

TimeServicePeer::TimeServicePeer(const Options& options) {
    QStringList args{root()};
    if (options.ntp) args << QStringLiteral("--ntp");
    if (options.refuse) args << QStringLiteral("--refuse");
    if (options.delaySeconds > 0)
        args << QStringLiteral("--delay") << QString::number(options.delaySeconds);
    // false: the first line is the bus address, not a port.
    start(scriptPath("time_service_peer.py"), args, false);
}

// One call per line of calls.txt in the root folder; empty lines are skipped, and a missing file
// gives an empty list.
QStringList TimeServicePeer::setTimeCalls() const {
    QFile f(root() + QStringLiteral("/calls.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace tiku::test
