// The file setup window: loading from the settings, the OK checks and what OK stores, the
// backup copy, Cancel, and the naming rules behind them.
#include "app/windows.h"
#include "core/settings/settings_file.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/file_setup.h"
#include "platform/msgbox.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_lists.h"
#include "ui/webclocks/file_setup_window.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <unistd.h>

namespace tiku {
namespace {

// A small page with the BEGIN and END TIKUPAGE marker lines and CRLF line ends. The tests write it
// wherever OK must accept a page, and the backup test compares the copy with these exact bytes.
const QByteArray kPage = "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n</BODY>"
                         "</HTML>\r\n";

// The rule functions run here without any window. BackupName swaps a .html or .htm extension for
// .bkp whatever its case, and keeps the base name's case: "INDEX.HTML" becomes "INDEX.bkp".
TEST(FileSetupRulesTest, NamesAndStoredForms) {
    EXPECT_EQ(BackupName("index.html"), "index.bkp");
    EXPECT_EQ(BackupName("index.htm"), "index.bkp");
    EXPECT_EQ(BackupName("INDEX.HTML"), "INDEX.bkp");

    // A bare ".htm" is refused as typed while ".html" passes. An upper-case extension fails
    // IsPageNameAsTyped, yet HasPageExtension still accepts it.
    EXPECT_TRUE(IsPageNameAsTyped("a.htm"));
    EXPECT_FALSE(IsPageNameAsTyped(".htm"));
    EXPECT_TRUE(IsPageNameAsTyped(".html"));
    EXPECT_FALSE(IsPageNameAsTyped("a.HTM")); // OK still takes it, in any case
    EXPECT_TRUE(HasPageExtension("a.HTM"));
    EXPECT_FALSE(HasPageExtension("a.txt"));

    // Drive A: and drive B: count as floppies, with or without the backslash and in either case.
    // C:, the root and a path that merely ends in "a:" do not.
    for (const char* d : {"A:", "a:\\", "B:"})
        EXPECT_TRUE(IsFloppyDrive(d)) << d;
    for (const char* d : {"C:", "/", "/media/a:"})
        EXPECT_FALSE(IsFloppyDrive(d)) << d;

    // StoredImageExt trims, lowercases and adds the dot. For example, "PNG " becomes ".png". An
    // empty or two-letter entry such as "gi" falls back to ".gif", and "jpeg" keeps all four
    // letters.
    const struct {
        const char *typed, *stored;
    } exts[] = {{"png", ".png"},  {"", ".gif"},     {"gi", ".gif"},
                {"PNG ", ".png"}, {".gif", ".gif"}, {"jpeg", ".jpeg"}};
    for (const auto& e : exts)
        EXPECT_EQ(StoredImageExt(e.typed), QLatin1String(e.stored)) << e.typed;
    // StoredImagePath trims the entry and adds "/" unless it already ends in a separator, so "
    // /pics " becomes "/pics/" and "a\\" is kept. An empty entry stays empty, and the
    // one-character "x" is stored as typed.
    const struct {
        const char *typed, *stored;
    } paths[] = {{"clocks", "clocks/"}, {"/", "/"},     {"", ""},
                 {" /pics ", "/pics/"}, {"a\\", "a\\"}, {"x", "x"}};
    for (const auto& p : paths)
        EXPECT_EQ(StoredImagePath(p.typed), QLatin1String(p.stored)) << p.typed;
}

// Each test gets a fresh temporary site and has the strip window and the control panel loaded.
// madeDirs records folders made outside that site so that TearDown can remove them.
class FileSetupWindowTest : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        ASSERT_TRUE(site.isValid());
        Window<StripWindow>();
        panel = Window<ControlPanel>();
        // Two pages with different extensions and one non-page. The listing test expects only the
        // two pages in the file list.
        writeFile(site.filePath("index.html"), kPage);
        writeFile(site.filePath("other.htm"), kPage);
        writeFile(site.filePath("notes.txt"), "not a page");
    }
    void TearDown() override {
        for (const QString& d : madeDirs)
            QDir(d).removeRecursively();
        TikuTest::TearDown();
    }

    FileSetupWindow* open() {
        // A window closed a moment ago goes away first, as it does between two user clicks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window is shown so that isOpen and the visibility checks have something to observe.
        // Window<> loads it or returns the one already loaded.
        FileSetupWindow* f = Window<FileSetupWindow>();
        f->show();
        return f;
    }
    // Picks a folder and a file the way a user does: folder list, then a click in the file list.
    void choose(FileSetupWindow* f, const QString& folder, const QString& name) {
        // setPath must succeed, or the file list would show some other folder and the click below
        // would miss.
        ASSERT_TRUE(test::Control<FolderList>(f, "Dir3")->setPath(folder));
        const auto items = test::Control<FileList>(f, "File3")->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // The click lands at the centre of the item's rectangle inside the list's viewport. This
        // runs the same click handler a user triggers, which is what stores the folder and the
        // name at once.
        QTest::mouseClick(test::Control<FileList>(f, "File3")->viewport(), Qt::LeftButton, {},
                          test::Control<FileList>(f, "File3")->visualItemRect(items[0]).center());
    }
    void ok(FileSetupWindow* f) {
        QTest::mouseClick(test::Control<QPushButton>(f, "OpenCmd"), Qt::LeftButton);
    }
    bool isOpen() {
        // A window that is still loaded but hidden counts as closed. The FTP tests rely on this
        // when OK only hides the window.
        return LoadedWindow<FileSetupWindow>() && LoadedWindow<FileSetupWindow>()->isVisible();
    }
    // A folder whose path, with its final separator, is exactly this long.
    QString folderOfLength(int length) {
        // The folder sits directly under /tmp so that its length is fully under the test's
        // control. The process id keeps it apart from folders made by other test processes.
        const QString prefix = QStringLiteral("/tmp/wc%1-").arg(::getpid());
        // One character is left for the separator that the stored folder adds. For length 30 with
        // a 12-character prefix such as "/tmp/wc1234-", 17 'd's make a 29-character path, and 30
        // with the "/".
        const QString path = prefix + QString(length - 1 - prefix.size(), QLatin1Char('d'));
        EXPECT_TRUE(QDir().mkpath(path));
        madeDirs << path;
        // choose() needs a page in the folder to click.
        writeFile(path + "/index.html", kPage);
        return path;
    }

    QTemporaryDir site;
    ControlPanel* panel = nullptr;
    QStringList madeDirs;
};

QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // An empty name comes back when a widget has no accessible interface, so the emptiness check
    // below also catches that case.
    return a ? a->text(QAccessible::Name) : QString();
}

TEST_F(FileSetupWindowTest, BoxesAndListsCarryTheirLabelsNamesForScreenReaders) {
    FileSetupWindow* f = open();
    const std::pair<QWidget*, const char*> ftp[] = {
        {test::Control<QLineEdit>(f, "SvrTxt"), "Remote Server"},
        {test::Control<QLineEdit>(f, "PrtTxt"), "Port"},
        {test::Control<QLineEdit>(f, "TimOutTxt"), "Timeout"},
        {test::Control<QLineEdit>(f, "IDtxt"), "Login ID"},
        {test::Control<QLineEdit>(f, "PWtxt"), "Password"},
        {test::Control<QLineEdit>(f, "SvrDirTxt"), "Remote Directory"},
        {test::Control<QLineEdit>(f, "Text3"), "File Name"},
        {test::Control<FolderList>(f, "Dir3"), "Directory"},
        {test::Control<QLineEdit>(f, "Text1"), "Base Name for Clock Image Files"},
    };
    for (const auto& [box, name] : ftp)
        EXPECT_EQ(accessibleName(box), QString::fromLatin1(name)) << qPrintable(box->objectName());
    // And none is left without a name, whatever its kind.
    QList<QWidget*> inputs;
    for (QWidget* w : f->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QListWidget*>(w))
            inputs << w;
    // At least 13 inputs must be found. This shows the sweep reached the FTP frame's boxes and the
    // other inputs, not just the nine listed above.
    EXPECT_GE(inputs.size(), 13);
    for (QWidget* w : inputs)
        EXPECT_FALSE(accessibleName(w).isEmpty()) << qPrintable(w->objectName());
}

TEST_F(FileSetupWindowTest, LoadShowsTheStoredChoices) {
    // The stored image extension is empty, to check the default applied on load.
    settings().updatePage([&](PageSetup& p) {
        p.folder = site.path() + "/";
        p.fileName = "index.html";
        p.imagePath = "/pics/";
        p.imageBase = "ABC";
        p.imageExt = "";
    });
    FileSetupWindow* f = open();
    EXPECT_EQ(test::Control<QLineEdit>(f, "Text2")->text(), "/pics/");
    EXPECT_EQ(test::Control<QLineEdit>(f, "Text1")->text(), "ABC");
    // The empty extension appears as ".gif" in the box and is also written back into the settings,
    // not just displayed.
    EXPECT_EQ(test::Control<QLineEdit>(f, "Text4")->text(), ".gif");
    EXPECT_EQ(settings().page().imageExt, ".gif");
    EXPECT_EQ(test::Control<QLineEdit>(f, "Text3")->text(), "index.html");
    // The folder list shows the stored folder without its trailing separator.
    EXPECT_EQ(test::Control<FolderList>(f, "Dir3")->path(), site.path());
    QStringList listed;
    for (int i = 0; i < test::Control<FileList>(f, "File3")->count(); ++i)
        listed << test::Control<FileList>(f, "File3")->item(i)->text();
    // notes.txt is left out, because the list holds only .html and .htm files.
    EXPECT_EQ(listed, (QStringList{"index.html", "other.htm"}));
    EXPECT_FALSE(test::Control<QCheckBox>(f, "BkupChk")->isHidden());
    // The backup box names the file BackupName derives from the chosen page.
    EXPECT_EQ(test::Control<QCheckBox>(f, "BkupChk")->text(), "Make backup file: index.bkp");
    EXPECT_EQ(test::Control<QLabel>(panel, "PathLabel")->text(), site.path() + "/index.html");
}

TEST_F(FileSetupWindowTest, OkStoresTheChoicesShowsThemAndSaves) {
    FileSetupWindow* f = open();
    choose(f, site.path(), "other.htm");
    // The click sets them at once, without the separator.
    EXPECT_EQ(settings().page().folder, site.path());
    EXPECT_EQ(settings().page().fileName, "other.htm");
    // An empty base name is stored as "TKG3", as checked below.
    test::Control<QLineEdit>(f, "Text1")->setText("");
    test::Control<QLineEdit>(f, "Text4")->setText("png");
    test::Control<QLineEdit>(f, "Text2")->setText("clocks");
    ok(f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(isOpen());
    // OK adds the separator that the click left off the folder.
    EXPECT_EQ(settings().page().folder, site.path() + "/");
    EXPECT_EQ(settings().page().fileName, "other.htm");
    EXPECT_EQ(settings().page().imageBase, "TKG3");
    EXPECT_EQ(settings().page().imageExt, ".png");
    EXPECT_EQ(settings().page().imagePath, "clocks/");
    EXPECT_EQ(settings().page().drive, "/");
    EXPECT_EQ(test::Control<QLabel>(panel, "PathLabel")->text(), site.path() + "/other.htm");
    // The image label joins path, base, four dashes and extension, for example "clocks/" + "TKG3"
    // + "----" + ".png".
    EXPECT_EQ(test::Control<QLabel>(panel, "ImgPathLbl")->text(), "clocks/TKG3----.png");

    // The globals are reset and the settings are read back from disk, which proves that OK saved
    // them.
    resetState();
    LoadSettings(settings());
    EXPECT_EQ(settings().page().folder, site.path() + "/");
    EXPECT_EQ(settings().page().fileName, "other.htm");
    EXPECT_EQ(settings().page().imagePath, "clocks/");
    EXPECT_EQ(settings().page().imageExt, ".png");
}

TEST_F(FileSetupWindowTest, FolderOfThirtyCharactersIsTheLongest) {
    FileSetupWindow* f = open();
    choose(f, folderOfLength(30), "index.html");
    ok(f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(settings().page().folder.size(), 30);

    f = open();
    // Here the folder is 31 characters with its separator, one over the limit, so the message asks
    // for at least 1 character less and the window stays open.
    choose(f, folderOfLength(31), "index.html");
    ok(f);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              "The path for HTML file must not exceed 30 characters in total. You need to use a "
              "higher directory or shorten the a directory name by at least 1 characters.");
    EXPECT_EQ(boxes()[0].title, "Important");
    EXPECT_TRUE(isOpen());
}

TEST_F(FileSetupWindowTest, ImagePathOverThirtyIsRefused) {
    FileSetupWindow* f = open();
    choose(f, site.path(), "index.html");
    test::Control<QLineEdit>(f, "Text2")
        ->setText(QString(30, 'p')); // 30 typed, 31 with the "/" added
    ok(f);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith("The path for the clock graphic files must not exceed "
                                           "30 characters"));
    EXPECT_TRUE(boxes()[0].text.contains("by at least 1 characters."));
    EXPECT_TRUE(isOpen());
}

TEST_F(FileSetupWindowTest, PageOf46BytesHaltsThePanel47Pass) {
    // Neither file holds the TIKUPAGE markers, so only their size tells them apart: 46 bytes is
    // refused and 47 passes.
    writeFile(site.filePath("small.html"), QByteArray(46, 'x'));
    writeFile(site.filePath("fits.html"), QByteArray(47, 'x'));
    // Picture6 is shown first so that the refusal is seen to hide it.
    test::Control<QWidget>(panel, "Picture6")->show();
    FileSetupWindow* f = open();
    choose(f, site.path(), "small.html");
    ok(f);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "The specified HTML file not been prepared correctly. Ensure that "
                               "it is a valid HTML file and that it includes the proper "
                               "TIKUPAGE tags.");
    EXPECT_EQ(boxes()[0].title, "Warning");
    EXPECT_EQ(boxes()[0].style, vbCritical);
    EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kHalted);
    EXPECT_EQ(test::Control<QLabel>(panel, "PathLabel")->text(), kNoPathSet);
    EXPECT_TRUE(test::Control<QWidget>(panel, "Picture6")->isHidden());
    EXPECT_TRUE(isOpen());
    // The settings file must not mention the refused page.
    EXPECT_FALSE(readFile(settingsPath()).contains("small.html")); // nothing saved

    choose(f, site.path(), "fits.html");
    ok(f);
    // The count is still 1 because records were not cleared: this is the earlier box, and the
    // accepted page raised none.
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(test::Control<QLabel>(panel, "PathLabel")->text(), site.path() + "/fits.html");
}

TEST_F(FileSetupWindowTest, BackupCopyReplacesAnOlderOne) {
    // An older backup already exists, to check that it is overwritten rather than kept.
    writeFile(site.filePath("index.bkp"), "an old backup");
    FileSetupWindow* f = open();
    choose(f, site.path(), "index.html");
    ASSERT_FALSE(test::Control<QCheckBox>(f, "BkupChk")->isHidden());
    test::Control<QCheckBox>(f, "BkupChk")->setChecked(true);
    ok(f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(readFile(site.filePath("index.bkp")), kPage);
}

TEST_F(FileSetupWindowTest, NameChecksOnOk) {
    FileSetupWindow* f = open();
    // Only the folder is set and the name is typed into the box, so the click handler never runs.
    ASSERT_TRUE(test::Control<FolderList>(f, "Dir3")->setPath(site.path()));
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"  ", "No HTML file has been specified."},
        {"notes.txt", "The HTML file must have a .htm or .html extension. You should also "
                      "ensure the file contains the TIKUPAGE tags."},
    };
    for (const auto& c : cases) {
        clearRecords();
        // clearRecords before each case means boxes() holds only this case's message. A name of
        // two spaces counts as no name at all.
        test::Control<QLineEdit>(f, "Text3")->setText(c.name);
        // The backup box stays hidden while no valid page is chosen.
        EXPECT_TRUE(test::Control<QCheckBox>(f, "BkupChk")->isHidden());
        ok(f);
        ASSERT_EQ(boxes().size(), 1u) << c.name;
        EXPECT_EQ(boxes()[0].text, QLatin1String(c.text));
        EXPECT_EQ(boxes()[0].title, "Important");
    }
    // A name that is no page on disk is reported as the problem it is.
    clearRecords();
    // This name passes the name checks and fails only when the page is read from disk, which gives
    // a different title from the name errors.
    test::Control<QLineEdit>(f, "Text3")->setText("absent.html");
    ok(f);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Problem!");
    EXPECT_TRUE(isOpen());
}

TEST_F(FileSetupWindowTest, NamesLongerThanARecordAreRefusedAtTheClick) {
    // At 16 characters, this name is one longer than the name box allows.
    writeFile(site.filePath("sixteen-char.htm"), kPage); // 16 characters
    FileSetupWindow* f = open();
    choose(f, site.path(), "sixteen-char.htm");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Important");
    // A refused click leaves the name box empty. maxLength stops longer names from being typed
    // directly.
    EXPECT_TRUE(test::Control<QLineEdit>(f, "Text3")->text().isEmpty());
    EXPECT_EQ(test::Control<QLineEdit>(f, "Text3")->maxLength(), 15);
}

TEST_F(FileSetupWindowTest, CancelPutsBackWhatTheListChanged) {
    // These are the stored values that Cancel must bring back.
    settings().updatePage([&](PageSetup& p) {
        p.folder = "/srv/www/";
        p.fileName = "home.html";
        p.imageExt = ".png";
    });
    FileSetupWindow* f = open();
    choose(f, site.path(), "other.htm");
    test::Control<QLineEdit>(f, "Text4")->setText("gif");
    // The list click has already changed the stored name, so Cancel must undo a change, not just
    // skip one.
    EXPECT_EQ(settings().page().fileName, "other.htm");
    QTest::mouseClick(test::Control<QPushButton>(f, "CancelCmd"), Qt::LeftButton);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(settings().page().folder, "/srv/www/");
    EXPECT_EQ(settings().page().fileName, "home.html");
    EXPECT_EQ(settings().page().imageExt, ".png");
    // Either the settings file was never written, or it does not hold the name chosen before
    // Cancel.
    EXPECT_FALSE(QFile::exists(settingsPath()) && readFile(settingsPath()).contains("other"));
}

TEST_F(FileSetupWindowTest, OpeningStopsRunningClocks) {
    settings().updatePage([&](PageSetup& p) {
        p.folder = site.path() + "/";
        p.fileName = "index.html";
    });
    // The panel gets the page path before ActivateCheck is clicked, and the ASSERT confirms the
    // clocks reached kRunning before Files is clicked.
    panel->showPagePath(settings().page().folder + settings().page().fileName);
    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
    QTest::mouseClick(test::Control<QPushButton>(panel, "Command1"), Qt::LeftButton); // "Files"
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kStopped);
    // Opening the window both sets the label to kStopped and releases the activate button.
    EXPECT_FALSE(test::Control<QPushButton>(panel, "ActivateCheck")->isChecked());
}

} // namespace
} // namespace tiku
