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
    void setTrust(const InetTrust& trust) override;
    bool put(const QString& localPath, const QString& remotePath,
             const InetPutOptions& options = {}) override;
    bool rename(const QString& from, const QString& to, const QStringList& alsoRemove,
                int mode = -1) override;
    bool remove(const QStringList& names) override;
    bool list(const QString& folder) override;
    void cancel() override;
    bool busy() const override;
    int responseCode() const override;
    QString responseInfo() const override;
    bool encrypted() const override;
    QByteArray listing() const override;
    bool modeRefused() const override;
    bool remoteFileTouched() const override;
    QByteArray refusedHostKey() const override;
    InetCertificate refusedCertificate() const override;

private:
    Inet* inet_;
};

// For the headless writer that may upload.
PageTransfer* MakeInetPageTransfer(QObject* owner);

} // namespace tiku
