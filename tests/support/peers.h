// Real peer servers on loopback for the tests: an HTTP server (time source, update server, slow
// and broken replies; http_peer.py) and an FTP server (ftp_peer.py on pyftpdlib). Each runs as a
// Python process on an ephemeral port and is stopped when the object goes.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tiku::test {

class PeerProcess {
public:
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // False when the server did not start; error() then says why (use in ASSERT_TRUE messages).
    bool ok() const { return port_ != 0; }
    const QString& error() const { return error_; }
    quint16 port() const { return port_; }
    // The folder the server serves (HTTP) or logs in to (FTP).
    QString root() const { return root_.path(); }
    // Ends the server at once, as a crash or a lost link would.
    void kill();
    // Freezes the server (SIGSTOP): the system still accepts connections, but nothing answers,
    // as a hung server behaves. resume() lets it go on; the end of the object does too.
    void pause();
    void resume();

protected:
    PeerProcess();
    ~PeerProcess();
    // The server prints its port (or, when firstLineIsPort is false, any text) as its first line.
    void start(const QString& script, const QStringList& args, bool firstLineIsPort = true);

    QProcess process_;
    QTemporaryDir root_;
    QTemporaryDir work_; // the server's error output
    quint16 port_ = 0;
    QString firstLine_;
    QString error_;
    bool paused_ = false;
};

class HttpPeer : public PeerProcess {
public:
    HttpPeer();
    // "http://127.0.0.1:<port>" + path.
    QString url(const QString& path = QStringLiteral("/")) const;
    // "127.0.0.1:<port>", the form of the time source table (no scheme).
    QString hostPort() const;
    // The requests received so far, in order, as "GET /cgi-bin/date" (a proxy request shows
    // its absolute target).
    QStringList requests();

private:
    QStringList requests_;
};

class FtpPeer : public PeerProcess {
public:
    struct Options {
        QString user = QStringLiteral("tiku");
        QString password = QStringLiteral("Pw-7fq2ZKx");
        int readLimit = 0;             // bytes per second the server accepts uploads at; 0 any
        bool refuseRenameOver = false; // refuse renaming onto an existing file
        bool echoPassword = false;     // repeat a wrong password in the refusal
    };
    FtpPeer() : FtpPeer(Options{}) {}
    explicit FtpPeer(const Options& options);
    QString host() const { return QStringLiteral("127.0.0.1"); }
    const QString& user() const { return options_.user; }
    const QString& password() const { return options_.password; }
    // The full path of a file on the server, for checking uploads.
    QString file(const QString& name) const { return root() + QLatin1Char('/') + name; }

private:
    Options options_;
};

// A named HTTP proxy: tinyproxy on loopback (proxy_peer.py).
class ProxyPeer : public PeerProcess {
public:
    ProxyPeer();
    // "127.0.0.1:<port>", the form of the proxy setting.
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
};

// The system's time service (timedated) as python3-dbusmock mocks it, alone on a private bus
// (time_service_peer.py); point the clock setter at address().
class TimeServicePeer : public PeerProcess {
public:
    struct Options {
        bool ntp = false;     // the service keeps the clock by NTP
        bool refuse = false;  // SetTime is refused (polkit said no)
        int delaySeconds = 0; // SetTime answers this late (polkit asking)
    };
    explicit TimeServicePeer(const Options& options);
    QString address() const { return firstLine_; }
    // "SetTime <usec_utc> <relative> <interactive>" for each call received so far.
    QStringList setTimeCalls() const;
};

} // namespace tiku::test
