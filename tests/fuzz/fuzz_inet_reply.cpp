// libFuzzer target for what servers send to Inet: a loopback server in this process answers with
// the fuzzer's bytes, and a real libcurl transfer handles them the way the program does.
//
// Input: byte 0 picks the peer (even: HTTP GET, odd: FTP rename with its fallback), byte 1 the
// reply size limit, the rest is the server's script. For HTTP the script is the whole reply; for
// FTP it is a list of replies separated by NUL bytes, the first sent on connection, each further
// one after a command arrives (or after a short pause, so that half a reply cannot stall a run).
#include "platform/inet_transfer.h"

#include <QByteArray>
#include <QList>
#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using tiku::inet_detail::Transfer;
using tiku::inet_detail::TransferRequest;

constexpr char kPassword[] = "pw-Secret-9";
constexpr int kCommandWaitMs = 5;

int listener = -1;
int port = 0;

void openListener() {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    port = ntohs(address.sin_port);
}

bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

void sendAll(int fd, const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n =
            send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return; // the client went away: that is its right
        sent += n;
    }
}

// Reads what the client sends until `end` arrives, the client stops, or a short wait passes.
void readUntil(int fd, const QByteArray& end) {
    QByteArray got;
    char buffer[4096];
    while (!got.contains(end) && readable(fd, kCommandWaitMs)) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        got.append(buffer, n);
    }
}

void serveOne(int fd, bool ftp, const QByteArray& script) {
    if (ftp) {
        const QList<QByteArray> replies = script.split('\0');
        for (qsizetype i = 0; i < replies.size(); ++i) {
            if (i > 0) readUntil(fd, "\n");
            sendAll(fd, replies[i]);
        }
    } else {
        readUntil(fd, "\r\n\r\n");
        sendAll(fd, script);
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

// Every connection the transfer opens (a redirect opens another) gets the same script, until
// `finished` says the transfer is over.
void serve(bool ftp, const QByteArray& script, int finished) {
    for (;;) {
        pollfd waits[2] = {{listener, POLLIN, 0}, {finished, POLLIN, 0}};
        if (poll(waits, 2, -1) <= 0 || (waits[1].revents & POLLIN)) return;
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) serveOne(fd, ftp, script);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    openListener();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool ftp = data[0] & 1;
    const qint64 maxBytes = 1 + qint64(data[1]) * 64;
    const QByteArray script(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));

    TransferRequest request;
    request.timeoutSeconds = 2;
    request.accessType = 1; // direct, whatever the environment says
    if (ftp) {
        request.kind = TransferRequest::Kind::FtpQuote;
        request.url = "ftp://127.0.0.1:" + QByteArray::number(port) + "/";
        request.user = "visitor";
        request.password = kPassword;
        request.quote = {"RNFR page.tmp", "RNTO page.htm"};
        request.quoteAfterRefusal = {"DELE page.htm", "RNFR page.tmp", "RNTO page.htm"};
    } else {
        request.kind = TransferRequest::Kind::Get;
        request.url = "http://127.0.0.1:" + QByteArray::number(port) + "/tt.txt";
        request.maxBytes = maxBytes;
    }

    QList<QString> infos;
    Transfer transfer(request, [&](int state, const QString& info) {
        if (state < 1 || state > 9) std::abort();
        infos.append(info);
    });
    const int finished = eventfd(0, EFD_CLOEXEC);
    if (finished < 0) std::abort();
    std::thread server(serve, ftp, std::cref(script), finished);
    transfer.run();
    eventfd_write(finished, 1);
    server.join();
    close(finished);

    const auto& outcome = transfer.outcome();
    if (outcome.ok != (outcome.code == 0)) std::abort();
    if (!ftp && outcome.body.size() > maxBytes) std::abort();
    // The password goes to the server in PASS and nowhere else: no state text or outcome may
    // carry it unless the server itself sent it back.
    if (!script.contains(kPassword)) {
        infos.append(outcome.info);
        for (const QString& info : infos)
            if (info.contains(QLatin1String(kPassword))) std::abort();
    }
    const QString text = tiku::inet_detail::DecodeReplyText(outcome.body, outcome.contentType);
    if (text.size() > outcome.body.size()) std::abort();
    return 0;
}
