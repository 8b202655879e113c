// How the program reaches the internet, as the preferences choose it: the page upload and the
// time sync both go this way.
#pragma once
#include <QString>
#include <QtGlobal>

namespace tiku {

struct InternetConnection {
    // Numbered as the settings file numbers them. A file may hold another number: it is kept as
    // read, so that the file saves as it was, and the transfers go by the system's default.
    enum class Access : qint16 { SystemDefault = 0, Direct = 1, NamedProxy = 2 };
    Access access = Access::SystemDefault;
    QString proxyName; // only the named proxy option uses it

    // The access the time sync's requests are given.
    Access knownAccess() const {
        return access == Access::Direct || access == Access::NamedProxy ? access
                                                                        : Access::SystemDefault;
    }
    friend bool operator==(const InternetConnection&, const InternetConnection&) = default;
};

} // namespace tiku
