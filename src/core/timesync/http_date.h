// The Date header of an HTTP reply (IMF-fixdate, and the obsolete RFC 850 and asctime forms)
// turned into a time source's date line, so that any web server can serve as a time source.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tiku {

// The UTC instant a Date header value names; nothing for any malformed value (wrong form,
// unknown day or month name, a day the month does not have, a field out of range).
std::optional<QDateTime> ReadHttpDate(const QByteArray& value);

// The date line for a UTC instant, as `date` writes it: "Wed Dec 16 12:34:56 GMT 2026" (days
// below 10 padded with a blank, so every field keeps its position).
QString DateLineOf(const QDateTime& utc);

// The date line of the first Date header among the header lines of a reply (the first
// response's, when redirects were followed); nothing when there is none or it is malformed.
std::optional<QString> DateLineFromHeaders(const QList<QByteArray>& headerLines);

} // namespace tiku
