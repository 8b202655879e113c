/*
 * Turns an FTP operation text into an upper-case verb and its names, checks the name count against
 * the verb's limits, and refuses names that cannot go into a command. Names are split at blanks,
 * and double quotes group a name. When unquoted text gives too many parts, a one-name verb takes
 * the whole rest as its name, and PUT looks for the one split whose left part is a local file.
 * Failures come back in the operation's error text, translated in the Inet context.
 */
#include "platform/inet_operation.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tiku::Inet", text);
}

// How many names each verb takes, both bounds inclusive; a verb not listed is refused as unknown.
struct ArgLimits {
    const char* verb;
    int min;
    int max;
};
constexpr ArgLimits kVerbs[] = {
    {"PUT", 1, 2}, {"RENAME", 2, 2}, {"DIR", 0, 1}, {"LS", 0, 1}, {"CD", 1, 1}, {"CDUP", 0, 0},
};

// Splits at blanks; a double-quoted part is one argument without its quotes.
bool splitArguments(const QString& text, QStringList* args) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        if (text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote fails the whole text rather than taking the rest as a name.
            if (close < 0) return false;
            args->append(text.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        qsizetype end = i;
        while (end < n && !text[end].isSpace())
            ++end;
        args->append(text.mid(i, end - i));
        i = end;
    }
    return true;
}

} // namespace

bool IsUsableFtpName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('\r')) &&
           !name.contains(QLatin1Char('\n')) && !name.contains(QChar(0));
}

FtpOperation ParseFtpOperation(const QString& text,
                               const std::function<bool(const QString&)>& isLocalFile) {
    FtpOperation op;
    const QString trimmed = text.trimmed();
    qsizetype verbEnd = 0;
    while (verbEnd < trimmed.size() && !trimmed[verbEnd].isSpace())
        ++verbEnd;
    op.verb = trimmed.left(verbEnd).toUpper();
    if (op.verb == QLatin1String("SEND")) op.verb = QStringLiteral("PUT");
    const QString rest = trimmed.mid(verbEnd).trimmed();

    const ArgLimits* limits = nullptr;
    for (const ArgLimits& l : kVerbs)
        if (op.verb == QLatin1String(l.verb)) limits = &l;
    if (!limits) {
        op.error = tr("Unknown FTP operation \"%1\"").arg(op.verb);
        return op;
    }
    if (!splitArguments(rest, &op.args)) {
        op.error = tr("A quoted name is not closed");
        return op;
    }

    // Once any quote appears, the split is taken as written, so quoted names never go through the
    // guessing below.
    const bool quoted = rest.contains(QLatin1Char('"'));
    if (op.args.size() > limits->max && !quoted) {
        // For example, "CD my folder" splits into two parts but CD takes one, so the single name
        // becomes "my folder".
        if (limits->max == 1) {
            // One name expected: all the rest is that name.
            op.args = QStringList{rest};
        } else if (op.verb == QLatin1String("PUT")) {
            // Every blank that starts a run of blanks is tried as the split point. "a b c" gives
            // local "a" with remote "b c", then local "a b" with remote "c". More than one split
            // whose local part is a file is ambiguous and refused.
            const auto isFile =
                isLocalFile ? isLocalFile : [](const QString& p) { return QFileInfo(p).isFile(); };
            QStringList found;
            for (qsizetype i = 0; i < rest.size(); ++i) {
                if (!rest[i].isSpace() || (i > 0 && rest[i - 1].isSpace())) continue;
                const QString local = rest.left(i);
                const QString remote = rest.mid(i).trimmed();
                if (!remote.isEmpty() && isFile(local)) {
                    if (!found.isEmpty()) {
                        op.error = tr("Names with blanks must be written in double quotes");
                        return op;
                    }
                    found = QStringList{local, remote};
                }
            }
            // With no split found, the whole rest may be one local file with blanks, uploaded
            // under its own name.
            if (found.isEmpty() && isFile(rest)) found = QStringList{rest};
            if (found.isEmpty()) {
                op.error = tr("Names with blanks must be written in double quotes");
                return op;
            }
            op.args = found;
        }
    }
    // This also catches too few names, and a RENAME with three unquoted parts, which the guessing
    // above leaves untouched.
    if (op.args.size() < limits->min || op.args.size() > limits->max) {
        op.error = op.args.size() > limits->max
                       ? tr("Names with blanks must be written in double quotes")
                       : tr("The FTP operation %1 needs more names").arg(op.verb);
        return op;
    }
    for (const QString& arg : std::as_const(op.args)) {
        if (!IsUsableFtpName(arg)) {
            op.error = tr("A name is empty or holds a line break");
            return op;
        }
    }
    return op;
}

} // namespace tiku
