/*
 * Decodes a text reply by the charset parameter of its Content-Type, which is matched in lower
 * case. Without one, or with a name Qt does not know, it falls back to UTF-8, then to
 * Windows-1252.
 */
#include "platform/cp1252.h"
#include "platform/inet_request.h"

#include <QStringDecoder>

namespace tiku::inet_detail {

QString DecodeReplyText(const QByteArray& bytes, const QByteArray& contentType) {
    const QByteArray type = contentType.toLower();
    const qsizetype at = type.indexOf("charset=");
    if (at >= 0) {
        // The offset 8 skips "charset=". With no ';' after it, left(-1) keeps the whole rest, so
        // `text/html; charset="UTF-8"` ends as utf-8.
        QByteArray charset = type.mid(at + 8);
        charset = charset.left(charset.indexOf(';')).trimmed();
        if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
            charset = charset.mid(1, charset.size() - 2);
        if (charset == "utf-8" || charset == "utf8") return QString::fromUtf8(bytes);
        if (charset == "windows-1252" || charset == "iso-8859-1" || charset == "us-ascii" ||
            charset == "latin1" || charset == "cp1252")
            return FromCp1252(bytes);
        QStringDecoder named(charset.constData());
        if (named.isValid()) return named.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole reply Windows-1252, never a mix of the two.
    return utf8.hasError() ? FromCp1252(bytes) : text;
}

} // namespace tiku::inet_detail
