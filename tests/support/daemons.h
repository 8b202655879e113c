// Real servers from Debian packages for the tests, each started by the test on a loopback port
// with its own configuration in a temporary folder, and stopped when the object goes: nginx
// (the web server that serves the page), vsftpd (FTP and FTPS) and OpenSSH's sshd (SFTP).
// They need root (to serve as www-data, to log a local account in); elsewhere ok() is false
// and error() says why, for GTEST_SKIP.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tiku::test {

// A loopback port nobody listens on now.
quint16 FreeLoopbackPort();
// Runs a program and waits for its output; false (with *output saying why) when it fails.
bool RunTool(const QString& program, const QStringList& args, QString* output = nullptr);

class Daemon {
public:
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;
    bool ok() const { return port_ != 0; }
    const QString& error() const { return error_; }
    quint16 port() const { return port_; }
    // The daemon's own folder: configuration, logs, keys.
    QString work() const { return work_.path(); }
    QString log() const;

protected:
    Daemon();
    ~Daemon();
    // Starts the program (in the foreground) and waits until port accepts connections.
    void start(const QString& program, const QStringList& args, quint16 port);
    void stop();

    QProcess process_;
    QTemporaryDir work_;
    quint16 port_ = 0;
    QString error_;
};

class TestAuthority;

// nginx serving a folder, its workers running as www-data; over HTTPS with the certificate of
// tls when given.
class NginxServer : public Daemon {
public:
    explicit NginxServer(const QString& site, const TestAuthority* tls = nullptr);
    ~NginxServer();
    QString url(const QString& path) const;

private:
    bool https_ = false;
};

} // namespace tiku::test

namespace tiku::test {

// A local account for the FTP and SSH servers to log in to, made for the test and removed
// after it (root only). Its home is a temporary folder it owns.
class LocalAccount {
public:
    LocalAccount();
    ~LocalAccount();
    LocalAccount(const LocalAccount&) = delete;
    LocalAccount& operator=(const LocalAccount&) = delete;
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const QString& user() const { return user_; }
    const QString& password() const { return password_; }
    QString home() const { return home_.path(); }

private:
    QTemporaryDir home_;
    QString user_, password_, error_;
    bool made_ = false;
};

// A certificate authority of the test's own, and a server certificate for 127.0.0.1 that it
// signed; a second, unrelated authority stands for one the client does not trust.
class TestAuthority {
public:
    TestAuthority();
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    QString otherCaFile() const { return dir_.filePath(QStringLiteral("other-ca.pem")); }
    QString certFile() const { return dir_.filePath(QStringLiteral("server.pem")); }
    QString keyFile() const { return dir_.filePath(QStringLiteral("server.key")); }
    // Certificates for 127.0.0.1 that sign themselves, as home servers use; two, for a server
    // whose certificate changes (n = 1 or 2).
    QString selfSignedCertFile(int n) const {
        return dir_.filePath(QStringLiteral("self%1.pem").arg(n));
    }
    QString selfSignedKeyFile(int n) const {
        return dir_.filePath(QStringLiteral("self%1.key").arg(n));
    }

private:
    QTemporaryDir dir_;
    QString error_;
};

// vsftpd logging the account in to its home.
class VsftpdServer : public Daemon {
public:
    struct Options {
        const TestAuthority* tls = nullptr; // offers TLS with this authority's certificate
        int selfSigned = 0;                 // with tls: its self-signed certificate 1 or 2
        bool refuseRename = false;          // RNFR and RNTO refused, as some hosts do
        bool defaultUmask = false;          // vsftpd's own umask (077): uploads made 0600
        quint16 port = 0;                   // 0: a free one
    };
    VsftpdServer(const LocalAccount& account, const Options& options);
    ~VsftpdServer();
};

// OpenSSH's sshd offering only internal-sftp, with a host key of its own (hostKeyFile()).
class SshdServer : public Daemon {
public:
    // authorizedKey: a public key line that may log in without password (may be empty).
    SshdServer(const LocalAccount& account, const QString& authorizedKey);
    ~SshdServer();
    QString hostPublicKeyFile() const;
};

} // namespace tiku::test
