/*
 * Starts real server programs on loopback ports for tests: nginx, vsftpd and sshd, each with a
 * configuration written into its own work folder, plus a throwaway local account and a set of
 * openssl-made certificates for them to use. Daemon::start runs a program with its stderr and
 * stdout in files, then polls the port until it accepts a connection, or records an error text and
 * stops the program. Each server constructor returns at the first missing piece, with error_ set,
 * so callers check for an error before use. Destructors stop the process, and the account removes
 * the user it made.
 */
#include "support/daemons.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tiku::test {
namespace {

// Bounds both the wait for a process to start and the wait for its port to accept.
constexpr int kStartMs = 10000;

// True only when the whole text was written; Truncate replaces whatever an earlier run left.
bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Address and port are in network byte order. Port 0 lets the kernel choose one at bind.
sockaddr_in loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Probes by connecting and closing at once: true when something listens. SOCK_CLOEXEC keeps the
// descriptor out of any child started meanwhile.
bool accepts(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Binds to port 0, reads back the port the kernel picked, then closes the socket. Returns 0 if the
// socket, bind or lookup fails.
quint16 FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in a = loopback(0);
    socklen_t size = sizeof a;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool RunTool(const QString& program, const QStringList& args, QString* output) {
    QProcess p;
    // Merged channels put stderr and stdout in one text, in the order written.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool finished = p.waitForStarted(kStartMs) && p.waitForFinished(60000);
    const QString text = QString::fromLocal8Bit(p.readAll());
    if (output) *output = text;
    // A crash counts as a failure even when the exit code reads 0.
    const bool ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // On failure the output is replaced by the command line and what it printed, ready to use as
    // an error text.
    if (!ok && output)
        *output = QStringLiteral("%1 %2 failed: %3").arg(program, args.join(' '), text);
    return ok;
}

Daemon::Daemon() = default;

Daemon::~Daemon() {
    stop();
}

QString Daemon::log() const {
    QFile f(work_.filePath(QStringLiteral("stderr.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Does nothing when the process is not running, so a destructor may call it after start has
// already stopped it. Terminate gets 3 s before a kill.
void Daemon::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

// Polls every 50 ms within kStartMs. port_ is set only once the port accepts. A process that ends
// first is reported together with its stderr.
void Daemon::start(const QString& program, const QStringList& args, quint16 port) {
    process_.setStandardErrorFile(work_.filePath(QStringLiteral("stderr.txt")));
    process_.setStandardOutputFile(work_.filePath(QStringLiteral("stdout.txt")));
    process_.start(program, args);
    if (!process_.waitForStarted(kStartMs)) {
        error_ = QStringLiteral("%1 did not start: %2").arg(program, process_.errorString());
        return;
    }
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        if (process_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("%1 ended at once: %2").arg(program, log());
            return;
        }
        if (accepts(port)) {
            port_ = port;
            return;
        }
        QThread::msleep(50);
    }
    // On timeout the process is stopped, so a half-started server is not left running.
    error_ = QStringLiteral("%1 does not listen on port %2: %3").arg(program).arg(port).arg(log());
    stop();
}

NginxServer::NginxServer(const QString& site, const TestAuthority* tls) : https_(tls) {
    const QString nginx = QStringLiteral("/usr/sbin/nginx");
    if (!QFile::exists(nginx)) {
        error_ = QStringLiteral("nginx is not installed (Debian package nginx)");
        return;
    }
    // Root is needed because the configuration runs the workers as www-data.
    if (::geteuid() != 0) {
        error_ = QStringLiteral("nginx serving as www-data needs root");
        return;
    }
    const quint16 port = FreeLoopbackPort();
    const QString w = work_.path();
    // Every temp path sits under the work folder. Each chained arg fills the lowest remaining
    // placeholder: %1 is the work folder wherever it appears, %2 the port, %3 the site root, and
    // %4 the optional ssl part of the listen line.
    const QByteArray conf = QStringLiteral("daemon off;\n"
                                           "master_process on;\n"
                                           "user www-data www-data;\n"
                                           "worker_processes 2;\n"
                                           "pid %1/nginx.pid;\n"
                                           "error_log %1/error.log warn;\n"
                                           "events { worker_connections 64; }\n"
                                           "http {\n"
                                           "  access_log off;\n"
                                           "  client_body_temp_path %1/body;\n"
                                           "  proxy_temp_path %1/proxy;\n"
                                           "  fastcgi_temp_path %1/fastcgi;\n"
                                           "  uwsgi_temp_path %1/uwsgi;\n"
                                           "  scgi_temp_path %1/scgi;\n"
                                           "  sendfile on;\n"
                                           "  open_file_cache off;\n"
                                           "  server { listen 127.0.0.1:%2%4; root %3; }\n"
                                           "}\n")
                                .arg(w)
                                .arg(port)
                                .arg(site)
                                .arg(tls ? QStringLiteral(" ssl; ssl_certificate %1; "
                                                          "ssl_certificate_key %2")
                                               .arg(tls->certFile(), tls->keyFile())
                                         : QString())
                                .toUtf8();
    if (!writeText(w + QStringLiteral("/nginx.conf"), conf)) {
        error_ = QStringLiteral("cannot write the nginx configuration");
        return;
    }
    // -p makes the work folder nginx's prefix, so relative paths resolve there too.
    start(nginx, {QStringLiteral("-p"), w, QStringLiteral("-c"), w + QStringLiteral("/nginx.conf")},
          port);
}

NginxServer::~NginxServer() {
    stop();
}

QString NginxServer::url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2/%3")
        .arg(https_ ? QLatin1String("https") : QLatin1String("http"))
        .arg(port_)
        .arg(path);
}

} // namespace tiku::test

namespace tiku::test {

LocalAccount::LocalAccount() {
    if (::geteuid() != 0) {
        error_ = QStringLiteral("a local account for the server needs root");
        return;
    }
    if (!home_.isValid()) {
        error_ = QStringLiteral("cannot create a home folder");
        return;
    }
    // Name and password come from the process id, so test processes running side by side get
    // different users.
    user_ = QStringLiteral("tkt%1").arg(::getpid());
    password_ = QStringLiteral("Pw-%1-q7Z").arg(::getpid() % 9973);
    QString out;
    // -M makes no home, since home_ is a temporary folder already; -N makes no group named after
    // the user.
    if (!RunTool(QStringLiteral("useradd"), {"-M", "-N", "-d", home(), "-s", "/bin/sh", user_},
                 &out)) {
        error_ = out;
        return;
    }
    // Set right after useradd, so the destructor removes the user even when a later step fails.
    made_ = true;
    QProcess chpasswd;
    chpasswd.start(QStringLiteral("chpasswd"), {});
    // chpasswd reads "user:password" lines from stdin; closing the write channel ends its input.
    chpasswd.write((user_ + QLatin1Char(':') + password_ + QLatin1Char('\n')).toUtf8());
    chpasswd.closeWriteChannel();
    if (!chpasswd.waitForFinished(10000) || chpasswd.exitCode() != 0) {
        error_ = QStringLiteral("chpasswd failed");
        return;
    }
    // The home is handed to the user and opened to others for reading and traversal.
    if (!RunTool(QStringLiteral("chown"), {user_, home()}, &out) ||
        !RunTool(QStringLiteral("chmod"), {"0755", home()}, &out))
        error_ = out;
}

LocalAccount::~LocalAccount() {
    if (made_) RunTool(QStringLiteral("userdel"), {user_});
}

TestAuthority::TestAuthority() {
    const QString d = dir_.path() + QLatin1Char('/');
    QString out;
    const auto ca = [&](const QString& name, const QString& subject) {
        return RunTool(QStringLiteral("openssl"),
                       {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        subject, "-keyout", d + name + ".key", "-out", d + name + ".pem"},
                       &out);
    };
    // The && chain stops at the first failing step, and out keeps that step's message.
    const bool made = ca(QStringLiteral("ca"), QStringLiteral("/CN=Tiku Test Authority")) &&
                      ca(QStringLiteral("other-ca"), QStringLiteral("/CN=Some Other Authority")) &&
                      RunTool(QStringLiteral("openssl"),
                              {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                               "-keyout", d + "server.key", "-out", d + "server.csr"},
                              &out) &&
                      writeText(d + "ext.cnf", "subjectAltName=IP:127.0.0.1\n") &&
                      RunTool(QStringLiteral("openssl"),
                              {"x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem",
                               "-CAkey", d + "ca.key", "-CAcreateserial", "-days", "2", "-extfile",
                               d + "ext.cnf", "-out", d + "server.pem"},
                              &out) &&
                      ca(QStringLiteral("self1"), QStringLiteral("/CN=127.0.0.1/O=Home")) &&
                      ca(QStringLiteral("self2"), QStringLiteral("/CN=127.0.0.1/O=Home"));
    if (!made) error_ = out;
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
}

VsftpdServer::VsftpdServer(const LocalAccount& account, const Options& options) {
    const QString vsftpd = QStringLiteral("/usr/sbin/vsftpd");
    if (!QFile::exists(vsftpd)) {
        error_ = QStringLiteral("vsftpd is not installed (Debian package vsftpd)");
        return;
    }
    if (!account.ok()) {
        error_ = account.error();
        return;
    }
    // A port of 0 in the options means a free one is picked.
    const quint16 port = options.port ? options.port : FreeLoopbackPort();
    const QString w = work_.path();
    // vsftpd wants an empty folder owned by root and writable by nobody for its sandbox.
    const QString empty = w + QStringLiteral("/empty");
    QDir().mkpath(empty);
    ::chmod(QFile::encodeName(empty).constData(), 0555);
    // vsftpd listens only on loopback and stays in the foreground, so QProcess owns it. Local
    // logins may write, rooted at the account's home, and passive connections also go to
    // 127.0.0.1.
    QString conf = QStringLiteral("listen=YES\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                                  "background=NO\nanonymous_enable=NO\nlocal_enable=YES\n"
                                  "write_enable=YES\nlocal_root=%2\n"
                                  "secure_chroot_dir=%3\npam_service_name=vsftpd\n"
                                  "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                                  "pasv_enable=YES\npasv_address=127.0.0.1\n"
                                  "xferlog_enable=YES\nvsftpd_log_file=%4/vsftpd.log\n"
                                  "dual_log_enable=NO\nuse_localtime=NO\n")
                       .arg(port)
                       .arg(account.home(), empty, w);
    // Unless the default is asked for, files are created with umask 022.
    if (!options.defaultUmask) conf += QStringLiteral("local_umask=022\n");
    if (options.refuseRename) conf += QStringLiteral("cmds_denied=RNFR,RNTO\n");
    // When selfSigned is set, the matching self-signed pair is used; otherwise the CA-signed
    // server pair is. TLS is offered but not forced on logins or data.
    if (options.tls)
        conf += QStringLiteral("ssl_enable=YES\nrsa_cert_file=%1\nrsa_private_key_file=%2\n"
                               "allow_anon_ssl=NO\nforce_local_logins_ssl=NO\n"
                               "force_local_data_ssl=NO\nssl_tlsv1=NO\nssl_sslv2=NO\n"
                               "ssl_sslv3=NO\nrequire_ssl_reuse=NO\nssl_ciphers=HIGH\n")
                    .arg(options.selfSigned ? options.tls->selfSignedCertFile(options.selfSigned)
                                            : options.tls->certFile(),
                         options.selfSigned ? options.tls->selfSignedKeyFile(options.selfSigned)
                                            : options.tls->keyFile());
    const QString file = w + QStringLiteral("/vsftpd.conf");
    if (!writeText(file, conf.toUtf8())) {
        error_ = QStringLiteral("cannot write the vsftpd configuration");
        return;
    }
    start(vsftpd, {file}, port);
}

VsftpdServer::~VsftpdServer() {
    stop();
}

SshdServer::SshdServer(const LocalAccount& account, const QString& authorizedKey) {
    const QString sshd = QStringLiteral("/usr/sbin/sshd");
    if (!QFile::exists(sshd)) {
        error_ = QStringLiteral("sshd is not installed (Debian package openssh-server)");
        return;
    }
    if (!account.ok()) {
        error_ = account.error();
        return;
    }
    const QString w = work_.path();
    QString out;
    // A fresh ed25519 host key with an empty passphrase, made in the work folder.
    if (!RunTool(QStringLiteral("ssh-keygen"),
                 {"-q", "-t", "ed25519", "-N", "", "-f", w + "/host_key"}, &out)) {
        error_ = out;
        return;
    }
    writeText(w + QStringLiteral("/authorized_keys"), authorizedKey.toUtf8());
    ::chmod(QFile::encodeName(w).constData(), 0755);
    ::chmod(QFile::encodeName(w + QStringLiteral("/authorized_keys")).constData(), 0644);
    // The privilege separation folder sshd insists on (Debian makes it at boot).
    QDir().mkpath(QStringLiteral("/run/sshd"));
    const quint16 port = FreeLoopbackPort();
    // Only the test account may log in, by password or key. ForceCommand limits every session to
    // the built-in sftp server, and StrictModes off lets sshd use key files in this temporary
    // folder.
    const QString conf = QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\n"
                                        "PidFile none\nUsePAM no\nStrictModes no\n"
                                        "PasswordAuthentication yes\n"
                                        "KbdInteractiveAuthentication no\n"
                                        "PubkeyAuthentication yes\n"
                                        "AuthorizedKeysFile %2/authorized_keys\n"
                                        "AllowUsers %3\nSubsystem sftp internal-sftp\n"
                                        "ForceCommand internal-sftp\nLogLevel VERBOSE\n")
                             .arg(port)
                             .arg(w, account.user());
    const QString file = w + QStringLiteral("/sshd_config");
    if (!writeText(file, conf.toUtf8())) {
        error_ = QStringLiteral("cannot write the sshd configuration");
        return;
    }
    // -D keeps sshd in the foreground and -e sends its log to stderr, which goes to stderr.txt and
    // so to log().
    start(sshd, {"-D", "-e", "-f", file}, port);
}

SshdServer::~SshdServer() {
    stop();
}

// ssh-keygen writes the public half next to host_key with a .pub suffix.
QString SshdServer::hostPublicKeyFile() const {
    return work_.filePath(QStringLiteral("host_key.pub"));
}

} // namespace tiku::test
