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
    void start(const QString& script, const QStringList& args);

    QProcess process_;
    QTemporaryDir root_;
    QTemporaryDir work_; // the server's error output
    quint16 port_ = 0;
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

} // namespace tiku::test
