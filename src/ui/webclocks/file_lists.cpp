/*
 * Supplies the pickers of a file-setup window. FolderList shows the open folder as an indented
 * chain from the root down, then that folder's subfolders, and moves to any row that is activated;
 * it emits changed only when the cleaned path differs. FileList lists the readable files of one
 * folder that match its patterns and reports a clicked name without its folder, so a listener
 * pairs it with path(). FileSystemRoots gives "/" plus the usable mounted volumes for a drive
 * chooser.
 */
#include "ui/webclocks/file_lists.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStorageInfo>

namespace tiku {
namespace {
// Each FolderList row keeps its absolute folder under this role, because the shown text has
// indentation and only the last name.
constexpr int kPathRole = Qt::UserRole;
}

FolderList::FolderList(QWidget* parent, const QString& name) : QListWidget(parent) {
    setObjectName(name);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemActivated, this, &FolderList::open);
}

bool FolderList::setPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir() || !QDir(path).isReadable()) return false;
    // QDir::absolutePath drops "." and ".." parts and doubled separators, so "/home/./user/"
    // equals "/home/user" and emits no changed; the rows are still rebuilt either way.
    const QString clean = QDir(info.absoluteFilePath()).absolutePath();
    const bool changedPath = clean != path_;
    path_ = clean;

    clear();
    const QFileIconProvider icons;
    const QIcon folderIcon = icons.icon(QFileIconProvider::Folder);
    // The open path, one line per level...
    QStringList levels;
    // cdUp fails at the root and ends the loop; prepending gives "/", "/home", "/home/user" for
    // "/home/user".
    for (QDir d(path_);;) {
        levels.prepend(d.absolutePath());
        if (!d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& level : levels) {
        const QString label = level == QLatin1String("/") ? level : QFileInfo(level).fileName();
        // Two spaces per level: "/", "  home", "    user". The open folder is the last of these
        // rows and becomes current, and its subfolders then all use depth 3, six spaces.
        auto* item = new QListWidgetItem(folderIcon, QString(depth * 2, QLatin1Char(' ')) + label);
        item->setData(kPathRole, level);
        addItem(item);
        ++depth;
    }
    setCurrentRow(count() - 1);
    // ...then the folders inside the current one.
    const QFileInfoList subs =
        QDir(path_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subs) {
        auto* item =
            new QListWidgetItem(folderIcon, QString(depth * 2, QLatin1Char(' ')) + sub.fileName());
        item->setData(kPathRole, sub.absoluteFilePath());
        addItem(item);
    }
    if (changedPath) Q_EMIT changed();
    return true;
}

void FolderList::open(QListWidgetItem* item) {
    if (item) setPath(item->data(kPathRole).toString());
}

FileList::FileList(QWidget* parent, const QString& name, const QStringList& patterns)
    : QListWidget(parent), patterns_(patterns) {
    setObjectName(name);
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Q_EMIT fileClicked(item->text()); });
}

void FileList::setPath(const QString& path) {
    path_ = path;
    clear();
    QDir dir(path);
    dir.setNameFilters(patterns_);
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    addItems(dir.entryList());
}

QStringList FileSystemRoots() {
    QStringList roots{QStringLiteral("/")};
    const QStringList pseudo{QStringLiteral("/proc"), QStringLiteral("/sys"),
                             QStringLiteral("/dev"), QStringLiteral("/run"),
                             QStringLiteral("/boot")};
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes) {
        const QString root = v.rootPath();
        // Volumes that are not ready, whose root is not a folder, or whose root is already listed,
        // "/" included, are dropped.
        if (!v.isValid() || !v.isReady() || !QFileInfo(root).isDir() || roots.contains(root))
            continue;
        bool skip = false;
        for (const QString& p : pseudo)
            skip = skip || root == p || root.startsWith(p + QLatin1Char('/'));
        if (!skip) roots << root;
    }
    // Sorting from the second entry keeps "/" at index 0, the entry selectDriveFor falls back to.
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

} // namespace tiku
