// The web page clocks' setup as values: the page and its clock image series, and where the page
// is uploaded. Settings holds them; the web clocks service is given them and never reads
// Settings.
#pragma once
#include "core/settings/internet_connection.h"

#include <QString>
#include <QtGlobal>

namespace tiku {

struct PageSetup {
    QString drive;    // one drive letter, kept for the settings file
    QString folder;   // ends in a separator
    QString fileName; // the page's name in that folder
    QString imagePath, imageBase, imageExt;

    QString pagePath() const { return (folder + fileName).trimmed(); }
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

struct UploadSetup {
    QString server;
    QString user;
    QString folder;   // on the server; empty or "/" is the login folder
    quint16 port = 0; // 0: none set
    friend bool operator==(const UploadSetup&, const UploadSetup&) = default;
};

// What an upload is configured with: the upload setup and the connection it goes through
// (Settings::uploadRoute() puts them together).
struct UploadRoute {
    UploadSetup setup;
    InternetConnection connection;
};

} // namespace tiku
