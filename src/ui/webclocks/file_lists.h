// Folder and file lists in the classic style: the folder list shows the open path from the
// root down and the subfolders of the current folder; the file list shows the current
// folder's files that match a pattern.
#pragma once
#include <QListWidget>
#include <QStringList>

namespace tiku {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent, const QString& name);

    QString path() const { return path_; }
    // Moves to a folder; returns false (and stays) when it cannot be listed.
    bool setPath(const QString& path);

Q_SIGNALS:
    void changed(); // the path changed

private:
    void open(QListWidgetItem* item);
    QString path_;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    FileList(QWidget* parent, const QString& name, const QStringList& patterns);

    QString path() const { return path_; }
    void setPath(const QString& path);

Q_SIGNALS:
    void fileClicked(const QString& fileName);

private:
    QString path_;
    QStringList patterns_;
};

// The file-system roots offered in the drive list: "/" and the mounted file systems a page
// can live on.
QStringList FileSystemRoots();

} // namespace tiku
