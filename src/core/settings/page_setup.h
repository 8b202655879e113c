// The web page clocks' setup as values: the page and its clock image series, and where the page
// is uploaded. Callers fill them from the settings; the web clocks service never reads those.
#pragma once
#include <QString>

namespace tiku {

struct PageSetup {
    QString drive;    // one drive letter, kept for the settings file
    QString folder;   // ends in a separator
    QString fileName; // the page's name in that folder
    QString imagePath, imageBase, imageExt;

    QString pagePath() const { return (folder + fileName).trimmed(); }
};

struct UploadSetup {
    QString server;
    QString user;
    QString folder; // on the server; empty or "/" is the login folder
    int port = 0;   // 0: none set
    // How the transfer reaches the internet (the preferences' choice) and the named proxy.
    int accessType = 0;
    QString proxy;
};

} // namespace tiku
