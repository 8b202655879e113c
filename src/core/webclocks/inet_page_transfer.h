// The web page upload's transfer over the Internet Transfer control.
#pragma once
#include "core/webclocks/page_transfer.h"

namespace tiku {

class Inet;

class InetPageTransfer : public PageTransfer {
    Q_OBJECT
public:
    explicit InetPageTransfer(QObject* parent = nullptr);

    // The control itself, for the FTP frame's boxes (port read back, time-out).
    Inet* control() const { return inet_; }

    void configure(const UploadRoute& route) override;
    void setPassword(const QString& password) override;
    bool put(const QString& localPath, const QString& remotePath) override;
    bool rename(const QString& from, const QString& to, const QStringList& alsoRemove) override;
    bool remove(const QStringList& names) override;
    void cancel() override;
    bool busy() const override;
    int responseCode() const override;
    QString responseInfo() const override;
    bool encrypted() const override;
    QByteArray pendingHostKey() const override;
    QString pendingHostKeyFingerprint() const override;
    void acceptHostKey(const QByteArray& key) override;
    QString knownHostsFile() const override;

private:
    Inet* inet_;
};

// For the headless writer that may upload.
PageTransfer* MakeInetPageTransfer(QObject* owner);

} // namespace tiku
