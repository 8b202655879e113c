// The program's manual: one entry per topic text, in the order ShowTopic tests the titles.
// Each string is one paragraph; paragraphs never hold line breaks of their own, so that the
// printed topic wraps cleanly. Quoted names in "See also" lines are topic titles.
#include "core/help/help_texts.h"
#include "core/help/help_titles.h"
#include "core/help/maker_contact.h"

#include <QCoreApplication>
#include <vector>

namespace tiku {
namespace {

// Marks each paragraph literal for translation tools without changing it, under the context
// "HelpText". The lookup happens later in MakeHelpCatalogue with that same context string, so the
// two must stay identical, or every paragraph is shown untranslated. The macro is undefined again
// after topicDefs, so the short name does not reach the rest of the file.
#define P(text) QT_TRANSLATE_NOOP("HelpText", text)

// One topic as the table writes it. Paragraphs stay as untranslated source literals here, so each
// MakeHelpCatalogue call translates them afresh rather than fixing one language when the static
// table is first built.
struct TopicDef {
    // Several titles can lead to the same text. Each is made by listed or unlisted, which set the
    // title's flag to true or false.
    std::vector<HelpTitle> titles;
    // Pointers to string literals, which have static storage, so they stay valid for as long as
    // the table does. Each one becomes a separate paragraph of the topic, in this order.
    std::vector<const char*> paragraphs;
    // Titles for the closing "See also" paragraph. Most topics leave this empty, and then
    // MakeHelpCatalogue adds no such line.
    std::vector<QLatin1String> seeAlso;
};

// Builds the closing paragraph from the related titles. Each title is put in double quotes. The
// last one is joined on with a translated " and ", and any before it are joined with commas.
// Example: titles A, B and C give See also: "A", "B" and "C". The list must not be empty, because
// takeLast on an empty QStringList is undefined. MakeHelpCatalogue calls this only when seeAlso
// has entries.
QString seeAlsoLine(const std::vector<QLatin1String>& titles) {
    // The titles are QLatin1String constants and are quoted as they stand, not passed through
    // translate.
    QStringList quoted;
    for (QLatin1String t : titles)
        quoted << QLatin1Char('"') + QString(t) + QLatin1Char('"');
    // Removes the last title from quoted, so the join below covers only the titles before it.
    QString list = quoted.takeLast();
    // With a single title, quoted is now empty and the line reads just See also: "A", with no "
    // and ".
    if (!quoted.isEmpty())
        list = quoted.join(QStringLiteral(", ")) +
               QCoreApplication::translate("HelpText", " and ") + list;
    // The surrounding words come from one translatable pattern whose %1 receives the whole list. A
    // translation can therefore move the list within the sentence.
    return QCoreApplication::translate("HelpText", "See also: %1.").arg(list);
}

// Puts the maker's contact details into a paragraph that has already been translated. Translators
// keep the three placeholders as written, and every paragraph takes its values from Maker().
// QString::replace changes every occurrence, so the first contact paragraph, which names the maker
// twice, gets both. A paragraph without placeholders comes back unchanged. The text is taken by
// value because it is modified and returned.
QString fillContact(QString text) {
    const MakerContact& m = Maker();
    // The replacements run in order. Any placeholder text inside the substituted name would itself
    // be replaced by the later calls.
    text.replace(QStringLiteral("%MAKER%"), m.name);
    text.replace(QStringLiteral("%WEBSITE%"), m.website);
    text.replace(QStringLiteral("%EMAIL%"), m.email);
    return text;
}

// A title that is listed; the flag is set true. The quoted-title constants come from
// help_titles.h.
HelpTitle listed(QLatin1String t) {
    return {QString(t), true};
}
// The same as listed with the flag false. These titles still lead to the topic, as alternative
// names beside a listed one.
HelpTitle unlisted(QLatin1String t) {
    return {QString(t), false};
}

// clang-format off
const std::vector<TopicDef>& topicDefs() {
    // Built once, on the first call, as a function-local static. C++ makes that first
    // initialisation safe even if two threads call at once. Every later call returns the same
    // vector. Each entry is {titles, paragraphs, seeAlso}. Paragraphs with a leading space, such
    // as the website and e-mail lines, keep that space in the result. Quoted names inside
    // paragraph text, such as "Getting Started" or "HTML File", are plain text. They rely on
    // matching a title's wording; the table does not check them.
    static const std::vector<TopicDef> defs = {
{{listed(kTopicContactInformation)}, {
P("We are always glad to hear from the people who use TIKU Pagelume. Visit the %MAKER% web site for news of the program, updates and answers to common questions, or write to %MAKER% with your questions and suggestions, and to report errors you find in the DST information."),
P(" Website: %WEBSITE%"),
P(" E-mail: %EMAIL%"),
}, {}},

{{listed(kTopicUsingHelp)}, {
P("This help is the manual of TIKU Pagelume. Each topic explains one part of the program; the title of the topic shown stands in the line above the text."),
P("Press \"Topics\" to open the list of all topics. Choose a topic and press \"OK\", or simply double-click it."),
P("You can reach help in several ways: choose \"Get Help\" in the pop-up menu that opens when you right-click a clock; double-click the digital time under one of the world clocks, or click the digital time of the local clock; or click one of the small help bubbles in the program's windows, which open the topic about that window or setting."),
P("The help window can be resized by dragging its edges. \"Bold\" switches the text to bold type for easier reading, and \"Normal\" switches it back. \"Rollup\" shrinks the window to its button bar, so that it takes little room on the screen while you work; \"Rolldown\", or coming back to the help window from another window, restores its former size."),
P("\"Back\" returns to the topic you read before; pressing it again takes you back to where you were. \"Print\" prints the topic shown on your default printer."),
P("Closing the help window only hides it. The next time you open help it still shows the last topic, with the same text style and window size."),
}, {}},

{{listed(kTopicSettingYourOwnTimeZone), listed(kTopicSettingGmtUtcClock)}, {
P("TIKU Pagelume works out every clock from your computer's own clock. To know the time at Greenwich, and from there the time anywhere else, it must know the time zone you live in and whether your summer time (DST) is in force. If your own zone is set wrongly, the GMT/UTC clock and all the world clocks are wrong by the same amount, and so are the clocks on your web page."),
P("To set your zone, double-click the GMT/UTC clock (clock 2, the second clock from the left), or right-click it and choose \"Local Time Zone Settings\". The window \"Settings for GMT / UTC Clock\" opens with the heading YOUR LOCAL TIME ZONE."),
P("Enter the difference between your standard time (winter time) and GMT in hours. Places west of Greenwich have negative values: USA Eastern Time, for example, is -5 and USA Pacific Time is -8, while Central Europe is +1. Click the hours with the left mouse button to go one hour down and with the right mouse button to go one hour up. Click the minutes to switch between 00 and 30 for zones that differ from GMT by a half hour. You can also use the scroll bar under the time zone map to find your location and click on it: the hours and minutes are then set for you."),
P("Set the Summer DST Hour Offset to +1 (click it) while your region keeps summer time, and back to 0 when summer time ends. TIKU Pagelume does not change this by itself."),
P("Press \"Apply\" to keep the settings, then close the window with the X button on its title bar."),
P("The list \"Some Places in This Zone\" shows examples for the zone you picked. When you set your own zone the list is for checking only: clicking a place has no effect here, and the caption of the GMT/UTC clock stays GMT / UTC."),
}, {}},

{{listed(kTopicSettingTheClocks), listed(kTopicTimeZoneSettings)}, {
P("The world clocks (clocks 3 to 7) show the time of any zone you choose. They are worked out from the GMT/UTC clock, so your own time zone must be set correctly first."),
P("To set a world clock, double-click its face, or right-click it and choose \"Settings for Clock\" and its number from the pop-up menu. The settings window of that clock opens."),
P("Choose the zone in either of two ways. Use the scroll bar under the time zone map to bring the region into view and click on it; or click the hours with the left mouse button for one hour less and with the right mouse button for one hour more. Click the minutes to switch between 00 and 30 for zones that differ from GMT by a half hour. When you change the hours by hand, the map scrolls to that zone by itself."),
P("If the place keeps summer time and it is in force there now, click the Summer DST Hour Offset so that it reads +1; click it again for 0 when summer time ends there. To look up the rules of a place, press \"DST Info\"."),
P("Type a caption of up to 15 characters into the Clock Caption box, or pick a place from the list \"Some Places in This Zone\" to use its name. A click on the map proposes the first place of the list for you."),
P("Press \"Apply\": the clock is redrawn at once and the settings are saved. The window stays open, so you can double-click another clock and set it straight away without closing the window. This works even while the web page clocks are running; the web page shows the new setting at its next update."),
}, {kTopicSettingYourOwnTimeZone, kTopicDaylightSavingTime, kTopicClockCaptions, kTopicDstInfoFile}},

{{listed(kTopicSettingYourLocalClock), listed(kTopicAdjustingSystemClock)}, {
P("All the clocks of TIKU Pagelume, and the clocks on your web page, are worked out from your computer's system clock. If the system clock is wrong, every clock is wrong, so it is worth keeping it right."),
P("There are three ways to set the system clock:"),
P("1. With the operating system. Most Linux systems set their clock automatically from the internet (network time). You can check this, and set the time, in the date and time settings of your desktop or with the command timedatectl."),
P("2. By hand, in the \"Set Local System Time\" window of TIKU Pagelume, as described below."),
P("3. With AutoSet, which fetches the exact time from the internet (see the topic \"Using The AutoSet Function\")."),
P("To set the clock by hand, double-click the local clock (clock 1, at the left), or right-click it and choose \"Set Time / Get Updates\". The window shows the running time. Click into the time: it stops, and you can type the new time in 24-hour form, for example 14:05:30 or 14:05. Type a time a little ahead of the correct time, wait until the correct time reaches it (by a radio time signal or a clock you trust), and press \"Keep This Setting\" at that moment. The date is not changed."),
P("Changing the system clock needs permission. If your computer does not allow TIKU Pagelume to change it, you are told so and the clock stays as it was; use the operating system's own settings instead. If the computer sets its clock automatically from the internet, it may soon undo a setting made by hand."),
P("The small box under the time holds the caption of the local clock, up to 12 characters. Whatever you type there appears on the clock window at once."),
}, {}},

{{listed(kTopicUsingAutoSet), listed(kTopicAutoSetAndUpdates)}, {
P("AutoSet sets your computer's clock from an accurate time source on the internet, and shows the latest newsflash from the makers of TIKU Pagelume."),
P("Before you use it, make sure that your own time zone and its DST (summer time) offset are set correctly on the GMT/UTC clock. AutoSet receives the time in GMT and works out your local time from these settings: if they are wrong, your clock is set wrongly too, often by exactly one hour."),
P("To start AutoSet, open the \"Set Local System Time\" window (double-click the local clock, or right-click it and choose \"Set Time / Get Updates\") and press \"AutoSet and Updates\". The window lists what happens: which time source is asked, the time received, your old system time and the new one. A small moving picture at the bottom shows that a transfer is under way; double-click it to stop the transfer."),
P("If no time arrives, press \"Retry\". Each retry asks another time source, so repeated retries move on through the list of sources; clicking \"Retry\" with the right mouse button jumps to a source picked at random. After many failed tries TIKU Pagelume suggests that you check the internet connection setting in Preferences."),
P("Newsflashes appear in the newsflash area of the window. If a newsflash announces a new version of the program and asks you to press the FETCH button, the \"Retry\" button turns into \"FETCH\"; pressing it downloads the new version's package into your downloads folder. TIKU Pagelume never starts what it downloads: it offers to open the package with your software installer, and tells you the command that installs it."),
P("When AutoSet has finished, you can retrieve the TIKU TIMES newsletter and the newest DST information file: double-click the logo at the bottom of the window, and double-click it again when the window asks you to."),
P("Setting the clock needs permission to change the system time, as explained in the topic \"Setting your Local Clock\"."),
P("Any web server can serve as a time source, because every web server dates its replies. AutoSet asks its source a few times in quick succession, timed so that one reply catches the moment the server's second changes, and sets your clock to within a few hundredths of a second; the window shows whole seconds."),
P("If your computer keeps its clock by itself through the system time service (NTP), AutoSet leaves the clock to it: the window says \"Your clock is kept by the system time service\" and how far your clock is from the time source, and this counts as a success."),
P("You can name time sources and update servers of your own in a plain text file called tikupage-sources.txt in your configuration folder (the folder of the settings file, usually ~/.config). Each line reads \"time\", a number from 1 to 45 and an address such as time.example.org/cgi-bin/date, or \"update\", a number from 1 to 3 and an address such as updates.example.org/tiku/. The entry of that number is replaced; lines beginning with # are comments. The file is read each time the \"Set Local System Time\" window opens."),
P("No update server is built in. Until you name one with an \"update\" line (or your copy was built with one), AutoSet sets the clock without a newsflash, and the updates logo answers \"No update server is set up.\" TIKU Pagelume uses a file from an update server only when the server's list of files, signed with the release key, names it with the same size and contents; a file that does not match, or a list older than one already used, is refused with the reason, and nothing of it is kept. How to publish such a site is told in the README, under \"Publishing updates\"."),
}, {kTopicSettingYourOwnTimeZone, kTopicInternetConnection, kTopicNewsletter, kTopicAutoSheduling}},

{{listed(kTopicOverview), unlisted(kTopicPagelumeGettingStarted)}, {
P("TIKU Pagelume keeps a row of world clocks on your desktop and puts live clocks on your web page. The clock window shows your local time, the time at Greenwich (GMT/UTC) and up to five world clocks, each as an analogue face with a digital time and the day of the week."),
P("Its main purpose is to show a row of analogue clocks on a web page by dynamic HTML: while the web page clocks run, TIKU Pagelume rewrites a marked part of your HTML page once a minute, so that your visitors see the current time in five places of your choice. A page that lies on another computer can be sent there by FTP after each update."),
P("Internet features keep everything up to date: AutoSet corrects your computer's clock from a time source on the internet and shows newsflashes, the DST information file with the summer time rules of hundreds of places can be updated, and the TIKU TIMES newsletter brings news from the makers."),
P("There is also an alarm clock that reminds you with a message of your own, and a daylight map that shows where on earth it is day and where it is night."),
P("Nearly every feature is reached through the pop-up menus: right-click any clock."),
P("If you are new to TIKU Pagelume, begin with the topic \"Getting Started\". Press \"Topics\" for the list of all help topics; the small help bubbles in each window open the topic about that window."),
}, {}},

{{listed(kTopicDaylightMap)}, {
P("The daylight map shows which parts of the world are in daylight and which are in darkness at this moment."),
P("Open it with \"Daylight Map\" in the pop-up menu (right-click any clock). The map stays on top of other windows; drag it by its title bar wherever you like, and TIKU Pagelume remembers the place."),
P("Right-click the map, or double-click the <<<< sign, to choose a background colour from the palette. The colour you choose is kept for the next time."),
P("Light and darkness advance westward, as the sun moves across the sky. The shading moves on once an hour and follows the seasons from month to month."),
}, {}},

{{listed(kTopicSystemRequirements)}, {
P("TIKU Pagelume runs on a computer with Linux and a graphical desktop. It is built with Qt 6 (version 6.4 or later); on Debian 12 and similar systems the script scripts/install-deps installs everything it needs, and scripts/run builds and starts the program."),
P("To publish clocks, the computer must either be the web server itself, or be able to reach the folder of your web pages (for example a shared network folder), or be able to upload the page to the web server by FTP."),
P("An internet connection is optional. Without it the clocks on your desktop and on your web page work as usual, for example on an intranet; only the internet features (AutoSet, newsflashes, DST updates and the TIKU TIMES newsletter) are not available."),
P("The sounds need a working sound system; without one the program simply runs silently."),
}, {}},

{{listed(kTopicPlugInAccessories)}, {
P("The plug-in accessories of the desktop edition of TIKU cannot be used with TIKU Pagelume."),
}, {}},

{{listed(kTopicClockCaptions)}, {
P("Each clock has a caption under its face. The captions of the world clocks are set in the clock settings window (double-click a clock face): type any text of up to 15 characters into the Clock Caption box, or pick a place from the list \"Some Places in This Zone\", then press \"Apply\"."),
P("The captions of clocks 3 to 7 also appear under the clocks on your web page. If clock 3 has no caption, it is called WELCOME."),
P("The GMT/UTC clock is always captioned GMT / UTC. The caption of the local clock (clock 1) is changed in the \"Set Local System Time\" window: double-click the local clock and type the new caption, up to 12 characters, into the small box under the time."),
}, {}},

{{listed(kTopicPopUpMenus)}, {
P("Right-click any clock to open the pop-up menu. From it you can show the calendar or the GMT/UTC clock, open the daylight map, the alarm settings, the Pagelume Control Panel, the Preferences and the help topics, switch between five and seven clocks (\"More Clocks\" or \"Less Clocks\") and exit TIKU Pagelume."),
P("All the menus are alike except for one item, which belongs to the clock you clicked: \"Set Time / Get Updates\" for the local clock, \"Local Time Zone Settings\" for the GMT/UTC clock or the calendar, and \"Settings for Clock\" with the clock's number for the world clocks 3 to 7."),
P("Point at an item and click to choose it. To close the menu without choosing anything, move the pointer back onto the clock window."),
}, {}},

{{listed(kTopicDaylightSavingTime), unlisted(kTopicDst)}, {
P("Daylight saving time (DST), or summer time, is the custom of setting the clocks one hour ahead for about six months of the year, so that the day's work begins an hour earlier in summer and the evenings stay light for longer."),
P("The rules differ from region to region. Many places keep no DST at all, in the southern hemisphere summer falls in the other half of the year, and the dates on which DST begins and ends are set by governments and change from time to time."),
P("TIKU Pagelume does not switch DST by itself. For each world clock, set its Summer DST Hour Offset to +1 while the place keeps summer time and to 0 while it does not. Do the same for your own zone on the GMT/UTC clock: when your summer time begins or ends, change the setting there by hand, or all your clocks will be an hour out."),
P("To find out whether and when a place keeps DST, search the DST information file: press \"DST Info\" in the clock settings window and type part of the place name."),
}, {kTopicDstInfoFile, kTopicSettingYourOwnTimeZone, kTopicSettingTheClocks}},

{{listed(kTopicDstInfoFile)}, {
P("The DST information file gives the time zone and the daylight saving time rules of hundreds of places around the world: for each place its difference from GMT and the days and times at which DST begins and ends, or No DST."),
P("To read it, open the settings window of a clock and press \"DST Info\", or double-click one of the headings of that window, such as \"Summer DST Hour Offset\". To find a place, type at least two letters of its name into the search box and click the search button beside it; click it again to find the next match. Capital and small letters are treated alike. A click into the text makes the next search start from that point. Close the window with its X button to return to the clock settings."),
P("The file is called dst.txt and is kept in the program's folder. When it is missing, a short extract is shown instead. Each time you retrieve the TIKU TIMES newsletter, the file is replaced by the newest version."),
P("The information is gathered with care, but rules change and the data may contain errors. Please confirm important dates locally, and tell the makers about any error you find."),
}, {kTopicDaylightSavingTime, kTopicNewsletter, kTopicContactInformation}},

{{listed(kTopicNewsletter)}, {
P("TIKU TIMES is the newsletter of the makers of TIKU Pagelume. It brings more than the short newsflashes: a headline, an article and a colour picture, and sometimes a file that you can download."),
P("Retrieving the newsletter also updates the DST information file, so that you always have the newest time zone and summer time rules."),
P("A new issue appears from time to time, not every day, so retrieving it about once a week is enough to keep up."),
P("To get it, open the \"Set Local System Time\" window and run AutoSet first. Then double-click the logo at the bottom of the window: the window answers \"Ready to retrieve updates\". Double-click the logo a second time to start. When the files have arrived, the newsletter opens in its own window; on days without an issue the window says No TIKU TIMES today. You can also have it fetched every day by the auto scheduler: tick \"Get TIKU TIMES automatically also\" in Preferences."),
P("To print the newsletter, double-click the word PRINT in its top right-hand corner. When a new version is offered, the \"Download\" button fetches its package into your downloads folder and offers to open it with your software installer."),
P("The newsletter is gone when you close its window or exit the program, so print it first if you want to keep it."),
}, {kTopicUsingAutoSet, kTopicAutoSheduling, kTopicDstInfoFile}},

{{listed(kTopicSettingTheAlarm), listed(kTopicAlarmClock)}, {
P("The alarm reminds you of something at a time you choose, up to 99 hours and 59 minutes ahead. When it is due it shows your message in a window above all others and, if you wish, sounds until you stop it."),
P("Open the alarm settings with \"Alarm Settings\" in the pop-up menu (right-click any clock), or double-click the caption of clock 5 or clock 7."),
P("There are two ways to set the alarm:"),
P("1. For a length of time from now: choose the first line and enter the hours (up to 99) and the minutes (up to 59)."),
P("2. For a time of day within the next 24 hours: choose the second line and enter the local time in 24-hour form, for example 17 and 30 for half past five in the afternoon."),
P("Type your message (up to 70 characters), choose \"Audible Alarm\" or \"No Sound\" and press \"Set\". The window closes and the title of the clock window shows (alarm set). If you change your mind, open the alarm settings again and press \"Cancel Alarm\"."),
P("When the alarm is due, press \"Stop Alarm\" to end it, or \"5 Minutes More\" to be reminded again in five minutes. Double-click the message to set a new alarm."),
P("While an alarm is set, TIKU Pagelume asks before it closes, so that the alarm is not lost by accident. The alarm is not saved: it only rings while the program is running."),
}, {}},

{{listed(kTopicCalendarFeatures), unlisted(kTopicMissingGmtUtcClock)}, {
P("The GMT/UTC clock can be covered by a small desk calendar showing the day of the week, the date, the month and the year. This is useful where local time is the same as GMT, as in the United Kingdom in winter, where the GMT/UTC clock would only repeat the local clock. The GMT/UTC clock keeps running underneath."),
P("If your GMT/UTC clock is missing, the calendar is covering it. To swap between the two, choose the topmost item of the pop-up menu (right-click a clock), which reads \"Calendar\" or \"GMT/UTC Clock\". You can also double-click the calendar to hide it, and double-click an empty spot in the GMT/UTC column below the clock face to show it."),
P("More details of the date pop up when you hold the pointer over the local clock (clock 1) or over the calendar's day, month and year."),
P("The calendar shows the date of your computer's clock. If that date is wrong, AutoSet sometimes corrects it when it sets the time."),
P("The calendar is never shown on your web page."),
}, {}},

{{listed(kTopicSettingPreferences)}, {
P("TIKU Pagelume saves its settings automatically, in the file tikupage.cfg in your configuration folder (~/.config, or the folder named by XDG_CONFIG_HOME). There is nothing to save by hand."),
P("Open the Preferences window with \"Preferences\" in the pop-up menu (right-click any clock). It sets:"),
P("\u2022 Clocks to Display: which rows of the clock window are shown, the same choices as the arrows at its left;"),
P("\u2022 Analogue Clocks to Show Seconds: whether the clock faces have second hands;"),
P("\u2022 Clock Captions & Clock Window Background: white or black captions, and a red background for the clock window;"),
P("\u2022 Auto Scheduler: the time of day at which AutoSet runs by itself, and whether the TIKU TIMES newsletter is fetched as well;"),
P("\u2022 Internet Connection: how TIKU Pagelume reaches the internet (System, Direct or Proxy)."),
P("Most changes take effect at once, and all of them are saved when you close the Preferences window. The auto scheduler's time must be in the form HH:MM (24-hour clock); otherwise the window asks you to correct it before it closes."),
}, {kTopicChangingClockWindow, kTopicAutoSheduling, kTopicInternetConnection}},

{{listed(kTopicChangingClockWindow)}, {
P("The small coloured arrows at the left of the clock window change its layout. The grey arrow at the top hides the analogue clock faces and leaves the digital display. The green up arrow shrinks the window to the clock faces and their captions, and the green down arrow brings back the digital times (and the faces, if they were hidden). The red arrows hide and show the row of weekdays."),
P("\"More Clocks\" in the pop-up menu widens the window from five to seven clocks, and \"Less Clocks\" narrows it again. Clocks that are out of sight keep their settings."),
P("In Preferences you can switch the window background between the normal colour of your desktop and red, choose white or black captions, pick the same layouts as with the arrows, and turn the second hands on or off."),
P("None of this affects your web page, which always shows clocks 3 to 7. The clock window remembers its size, layout and place when you exit."),
}, {kTopicSettingPreferences, kTopicMinimizingClockWindow}},

{{listed(kTopicStartupOptions)}, {
P("The program file of TIKU Pagelume is called tikupage. In its source folder the command ./scripts/run builds the program into the folder build and starts it; the same command starts it again later."),
P("For everyday use, create a launcher for the program file on your desktop or on the panel (taskbar) of your desktop, so that one click starts the clocks; most Linux desktops offer this when you right-click the desktop or the panel. You can also add TIKU Pagelume to your desktop's startup applications, so that the clocks start whenever you log in. A launcher is a small text file ending in .desktop, for example ~/.local/share/applications/tikupage.desktop, with the lines [Desktop Entry], Type=Application, Name=TIKU Pagelume and Exec= followed by the full path of the tikupage program file."),
P("Leave the program file in its folder: the sound files a.wav, b.wav and alarm.wav and the DST information file dst.txt are looked for beside it."),
}, {kTopicGettingStarted, kTopicSystemRequirements, kTopicMinimizingClockWindow}},

{{listed(kTopicAutoSheduling)}, {
P("The auto scheduler runs AutoSet by itself once a day at a time you choose, so that your computer's clock stays right without your attention."),
P("To turn it on, open Preferences from the pop-up menu, tick the box in the Auto Scheduler frame and enter the time next to \"Auto-correct at\" in 24-hour form, for example 05:45. TIKU Pagelume must be running at that time."),
P("At the chosen time the \"Set Local System Time\" window opens and AutoSet runs; if the first attempt fails, it tries once more. A sticky note then tells you the result: the time at which your system time was adjusted, or that TIKU Pagelume didn't get to check the system time. The note stays on the screen until you remove it: drag its text onto the waste bin that appears at its lower right, or double-click the bin."),
P("Tick \"Get TIKU TIMES automatically also\" to have the newsletter and the newest DST information file fetched as well, straight after the report."),
P("The auto scheduler is recommended only if you have a permanent internet connection."),
}, {kTopicUsingAutoSet, kTopicSettingPreferences, kTopicNewsletter}},

{{listed(kTopicMinimizingClockWindow)}, {
P("You can minimise the clock window with the button on its title bar. It goes to the task bar or window list of your desktop, from where you can bring it back. The web page clocks keep running while it is minimised."),
P("The other windows of TIKU Pagelume, the Pagelume Control Panel included, can be closed safely at any time; the web page clocks go on."),
P("The clock window itself must stay open while the web page clocks run: closing it exits TIKU Pagelume, which removes the clocks from your web page."),
}, {}},

{{listed(kTopicControlPanel)}, {
P("The Pagelume Control Panel runs the clocks on your web page. It opens when TIKU Pagelume starts, and again with \"Pagelume Control Panel\" in the pop-up menu."),
P("\"Run\" starts the web page clocks: the page is updated at once and then at every new minute. Press \"Run\" again to stop the updates."),
P("The status indicator shows what is happening: IDLE (not started), RUNNING (the page is being updated), STOPPED (updates have stopped; the indicator flashes red and beeps until you double-click it, start again or clear the clocks), HALTED (no usable web page is set) or CLEARED (the clocks have been removed from the page). The title of the clock window shows the same status."),
P("Two lines show where the clocks go: \"HTML File\" is the web page that is updated, and \"Clock Graphics\" is the path and name pattern of the clock pictures, with four dashes standing for the four digits of the time. Press \"Files\" to change them."),
P("Tick \"Am/Pm\" to show am or pm and the day of the week under each clock on the web page. This choice is not saved."),
P("While FTP is in use the panel grows to show the FTP log, with the newest line at the top. A red E means that a web page update or its upload failed, for example because the file could not be written or has gone, or the server refused the page; point at the E to read why (the FTP log says it too). The previous page stays as it was, and the E goes as soon as an update succeeds."),
P("Closing the panel does not stop the web page clocks: while they run it is only hidden. Open it again from the pop-up menu."),
}, {kTopicWebPageClocks, kTopicClearWebClocks, kTopicHtmlFile, kTopicFtpTransfers}},

{{listed(kTopicWebPageClocks)}, {
P("TIKU Pagelume shows five analogue clocks on your web page: the world clocks 3 to 7 of the clock window, each with its caption and, if you wish, am or pm and the day of the week. The clocks are pictures chosen to match the time, so they look the same in every browser."),
P("The clocks on the page are accurate to about one minute, because the page is rewritten at every new minute of your computer's clock. Visitors see the time at which they loaded the page; reloading the page shows the current time."),
P("Press \"Run\" on the Pagelume Control Panel to start: the page is updated at once and then every minute. Updates stop when you press \"Run\" again, when you open File Setup with the \"Files\" button, and when you exit TIKU Pagelume; on exit the clocks are removed from the page."),
}, {kTopicControlPanel, kTopicHtmlFile, kTopicClockGraphicFiles, kTopicClearWebClocks}},

{{listed(kTopicHtmlFile), listed(kTopicDynamicHtmlFile)}, {
P("Any HTML page can carry the clocks. Open the page in a text editor and add the two marker tags where the clocks should appear, each as a paragraph of its own on its own line:"),
P("<!-BEGIN TIKUPAGE->"),
P("<!-END TIKUPAGE->"),
P("Type the tags exactly as shown, in capital letters with a single hyphen at each end. Once a minute TIKU Pagelume puts the clock code between the two tags, replacing whatever stood there; the rest of the page stays as it is. The page must begin with the HTML tag in capital letters, <HTML>, within its first ten characters (no DOCTYPE line in front of it), and the begin tag must not be the very first thing in the file."),
P("To try it out, a small page saved as Test.htm is enough. Its lines are <HTML>, <BODY>, <!-BEGIN TIKUPAGE->, <!-END TIKUPAGE->, </BODY> and </HTML>, each on a line of its own."),
P("Then tell TIKU Pagelume where the page is: press \"Files\" on the Pagelume Control Panel and choose the folder and the file in File Setup. The file name must end in .htm or .html, and the folder's path may be at most 30 characters long. If the web server is another computer, keep a copy of the page here and let TIKU Pagelume send it by FTP after each update."),
P("Do not use a page that another program updates as well, because each program would overwrite the changes of the other."),
}, {kTopicClockGraphicFiles, kTopicBackupFiles, kTopicFtpTransfers, kTopicWebPageClocks}},

{{listed(kTopicClockGraphicFiles)}, {
P("The clocks on the web page are pictures: a series of 720 clock faces, one for every position of the hands in twelve hours. Each file name is the base name followed by four digits giving the hour and the minute shown, and then the file type; with the base name TKG3, for example, TKG30442.gif shows 4:42. The program tikupage-images, installed with TIKU Pagelume, draws the whole series with the dial of the desktop clocks: \"tikupage-images clocks\" writes it into a folder called clocks, and \"tikupage-images --size 90 clocks\" draws the faces 90 pixels wide (\"tikupage-images --help\" lists the other choices: base name and image type)."),
P("All 720 pictures must be on the web server. Keep them in a folder of their own, for example a folder called clocks."),
P("Tell TIKU Pagelume about them in File Setup (the \"Files\" button of the control panel): the base name (TKG3 unless your series has another), the image type (.gif unless your series has another) and the path from the HTML page to the pictures, for example clocks/ for a folder beside the page or /clocks/ for a folder at the top of your web site. Leave the path empty if the pictures lie in the same folder as the page. The control panel shows the result under \"Clock Graphics\"."),
P("Web paths use forward slashes (/), never backslashes. Most web servers treat capital and small letters as different, so TKG3 and tkg3 are different names: type the base name and the type exactly as the files are named."),
}, {kTopicHtmlFile, kTopicWebPageClocks, kTopicFtpTransfers}},

{{listed(kTopicBackupFiles)}, {
P("When you choose a web page in File Setup, you can tick \"Make backup file\". When you then press \"OK\", a copy of the page is saved in the same folder, under the same name with the ending .bkp: index.html, for example, is copied to index.bkp. An older backup of the same name is replaced."),
P("Keep your other backups away from the web server, so that visitors cannot come across old copies of your pages."),
}, {}},

{{listed(kTopicWebBrowsers)}, {
P("The web page clocks are ordinary pictures and text in an HTML table. Nearly every web browser, old or new, shows them without plug-ins, scripts or special settings."),
}, {}},

{{listed(kTopicStoppingTheProgram), listed(kTopicExiting)}, {
P("To exit TIKU Pagelume, choose \"Exit TIKU Pagelume\" in the pop-up menu or close the clock window. If the web page clocks are running, an alarm is set or the newsletter is open, you are asked first."),
P("On a normal exit TIKU Pagelume removes the clock code from between the tags of your web page, and sends the page by FTP if FTP is in use, so that no stopped clocks are left on it. The tags stay, ready for the next start, and the settings are saved. The same happens when you log out or the computer shuts down while the program is running."),
P("If the program or the computer stops unexpectedly, the page may go on showing clocks that no longer move. Start TIKU Pagelume, press \"Run\" and exit it normally; or open the page in a text editor and delete everything between the two tags by hand."),
P("To remove the clocks from the page without exiting, press \"Run\" on the control panel to stop them, then press the \"Clear Web Clocks\" button that appears."),
}, {}},

{{listed(kTopicInternetConnection)}, {
P("TIKU Pagelume works with any kind of internet connection. It reaches the internet in one of three ways, chosen in the Internet Connection frame of Preferences:"),
P("\u2022 System uses the default internet settings of your computer. This is the usual choice."),
P("\u2022 Direct connects straight to the internet, without any proxy server."),
P("\u2022 Proxy connects through the proxy server whose name you type into the box below it. This is not recommended unless your network reaches the internet only through a proxy."),
P("If one setting fails, try the other of System and Direct. A connection that has stopped working often recovers when you reconnect to the network or restart the computer."),
}, {kTopicSettingPreferences, kTopicUsingAutoSet, kTopicFtpTransfers}},

{{listed(kTopicFtpTransfers)}, {
P("If TIKU Pagelume cannot write your web page directly on the web server, it can send the page there by FTP after every update. The page is built here, in a copy of your page on this computer, and then sent."),
P("The clock pictures are not sent: copy all of them to the server once, with your usual FTP program, before you start."),
P("To set up FTP, press \"Files\" on the control panel and then \"FTP\" in File Setup. Enter the remote server, the port (FTP servers normally use port 21), your login ID and password, and the remote directory in which the page lies on the server. Select \"Yes\" under \"Use FTP\" and press \"OK\"; then choose the copy of the page on this computer and press \"OK\" in File Setup. The control panel then shows the FTP log. The timeout, from 2 to 55 seconds, is how long a transfer may take."),
P("Most hosts today want the password sent encrypted. Write the server as ftps://host for FTP over TLS, or as sftp://host for the SSH file transfer; for a plain host name TLS is used whenever the server offers it, and the FTP log says whether the session is encrypted. With ftps:// a server that offers no TLS is refused, and the log says so. Server certificates are checked against the certificates this computer trusts. A server whose certificate no trusted authority signed (many home servers make their own) is shown with its name, the certificate's subject, validity and fingerprint, and you are asked whether to trust it: compare the fingerprint with the one the server's administrator gives you. The certificate is then kept for that server and port in known_certificates in your configuration folder, and a server that later shows another certificate is refused, with both fingerprints, before the password is sent."),
P("The first time an SFTP server is used, TIKU Pagelume shows its key's fingerprint and asks whether to trust it; the key is then kept in known_hosts in your configuration folder, as ssh keeps it ([host]:port for a port other than 22), and the keys in your own ~/.ssh/known_hosts count as well. A server whose key has changed is refused before the password is sent; a warning shows both fingerprints and the file and line of the stored key, and lets you replace it. With sftp:// and an empty password box, your own SSH keys are used (the SSH agent, or your usual key files). The page sent keeps the access rights of the page it replaces on the server (readable by everyone when there was none), so that the web server can read it."),
P("FTP is off each time the program starts: switch it on again as above. The other FTP settings are remembered, but the password is never stored on disk, so you type it again after each start. After five failed transfers in a row FTP is switched off."),
P("Whether transfers work may depend on the connection setting in Preferences (System or Direct)."),
}, {kTopicHtmlFile, kTopicClockGraphicFiles, kTopicInternetConnection, kTopicClearWebClocks}},

{{listed(kTopicClearWebClocks)}, {
P("Clocks on a web page that are no longer updated soon show the wrong time. When you stop the web page clocks with \"Run\", the button \"Clear Web Clocks\" appears on the control panel: press it to remove the clocks from the page. The tags stay in the page, so \"Run\" can start the clocks again later."),
P("Clearing also closes any FTP connection: the cleared page is sent, and then FTP is switched off. To use FTP again, press \"Files\", then \"FTP\", select \"Yes\" under \"Use FTP\", press \"OK\" and then \"OK\" in File Setup."),
}, {kTopicControlPanel, kTopicFtpTransfers, kTopicStoppingTheProgram}},

{{unlisted(kTopicShowSeconds)}, {
P("In Preferences, \"Analogue Clocks to Show Seconds\" chooses whether the clock faces of the clock window have second hands: \"Yes\" shows them and \"No\" leaves them out."),
P("The clocks on your web page never have second hands, since the page is updated once a minute."),
}, {}},

{{listed(kTopicGettingStarted), listed(kTopicWhereDoIStart)}, {
P("To use this software effectively, the following steps must first be carried out:"),
P("1. Set your own time zone on the GMT/UTC clock (clock 2): double-click it, enter your difference from GMT and your DST offset, and press \"Apply\"."),
P("2. Check that your computer's system clock is right, and correct it if it is not."),
P("3. Make the clock images with the program tikupage-images, which comes with TIKU Pagelume: \"tikupage-images clocks\" draws the whole series into a folder called clocks. Copy that folder to your web server, beside your page."),
P("4. Add the tags <!-BEGIN TIKUPAGE-> and <!-END TIKUPAGE-> to your HTML page where the clocks should appear. To try things out first, make the small sample page Test.htm described in the topic \"HTML File\"."),
P("5. Set clocks 3 to 7 to the places you want: double-click each clock face."),
P("6. Open the Pagelume Control Panel, press \"Files\" and use the File Setup window to say where your web page and the clock images are. Then press \"Run\"."),
P("For more information about the above, please refer to the other help topics."),
}, {}},
    };
    // Returns a reference to the static table. It stays valid for the rest of the program, and
    // callers must not keep pointers into a copy.
    return defs;
}
// clang-format on

#undef P

} // namespace

// Builds the catalogue in table order. For each topic it copies the titles, then translates each
// paragraph and fills in the contact details. When the topic names related titles, it appends the
// "See also" line. A fresh vector is returned on every call, so calling again after the
// application's translators change yields text in the new language. No state is kept between
// calls.
std::vector<HelpTopic> MakeHelpCatalogue() {
    std::vector<HelpTopic> catalogue;
    for (const TopicDef& def : topicDefs()) {
        HelpTopic topic;
        // Titles are copied as written; only the paragraphs and the "See also" wording pass
        // through translate.
        topic.titles = def.titles;
        for (const char* p : def.paragraphs)
            topic.paragraphs << fillContact(QCoreApplication::translate("HelpText", p));
        // Added after every text paragraph, so the related titles always form the topic's last
        // paragraph.
        if (!def.seeAlso.empty()) topic.paragraphs << seeAlsoLine(def.seeAlso);
        // Moved into the catalogue, so the titles and paragraphs just built are not copied a
        // second time.
        catalogue.push_back(std::move(topic));
    }
    // Holds one topic per table entry, in the same order, so an index into the catalogue matches
    // the same entry of topicDefs.
    return catalogue;
}

} // namespace tiku
