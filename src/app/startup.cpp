/*
 * Runs the program from launch to exit in one pass. It reads the arguments, claims the single-copy
 * guard, sets up folders, the log, engines, settings and the library database, and runs the
 * optional wizards. It then shows the main window and pumps events itself until that window is
 * hidden or gone, and ends in ShutDown. g_filesToOpen holds files, from this copy's arguments or
 * sent by later copies, until the main window is visible. g_exit is the one way ShutDown ends the
 * process, so replacing it keeps a test running.
 */
#include "app/startup.h"

#include "app/cdburner.h"
#include "audio/mediaengines.h"
#include "audio/mediahooks.h"
#include "audio/playback.h"
#include "burning/burnerdetection.h"
#include "cdimages/cdimagestate.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/leftovercleanup.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/startarguments.h"
#include "core/stayawake.h"
#include "core/stringtokenizer.h"
#include "core/texts.h"
#include "core/uilanguage.h"
#include "library/hitdatabase.h"
#include "library/startsettings.h"
#include "platform/appfolder.h"
#include "platform/settingsstore.h"
#include "platform/singlecopy.h"
#include "platform/termination.h"
#include "ui/burning/burnwizard.h"
#include "ui/core/modalwindow.h"
#include "ui/core/splashwindow.h"
#include "ui/desktop/desktopplayer.h"
#include "ui/desktop/jobnotifier.h"
#include "ui/desktop/sleepinhibitor.h"
#include "ui/dialogs/setupwizard.h"
#include "ui/library/libraryviews.h"
#include "ui/library/scanwindow.h"
#include "ui/mainwindow/helpwindow.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/nowplaying.h"
#include "ui/mainwindow/openfiles.h"
#include "ui/platform/screenshots.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

// Flushes every C stream, then ends at once with _exit, so static destructors and atexit handlers
// do not run.
std::function<void(int)> g_exit = [](int code) {
    std::fflush(nullptr);
    ::_exit(code);
};

// At most one level of wait cursor, whatever the order of show and restore.
void showWaitCursor()
{
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Pops every level of override cursor, including any pushed outside showWaitCursor, so the normal
// cursor is back for message boxes and wizards.
void restoreCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The QPointer turns null if the window is deleted while events run, which ends the loop instead
// of touching a freed widget; WaitForMoreEvents blocks while idle rather than spinning.
void pumpWhileVisible(QWidget *window)
{
    QPointer<QWidget> guard(window);
    while (guard && guard->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Converts a value token to a 16-bit integer, rounding to nearest; false when
// it is not a number or does not fit.
bool toInt16(const QString &text, qint16 &value)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    const double rounded = std::nearbyint(number); // halves to even, as the basic conversion does
    // Out-of-range values are refused rather than clipped: "40000" rounds to 40000 and gives
    // false, leaving the caller's value alone.
    if (rounded < -32768 || rounded > 32767)
        return false;
    value = qint16(rounded);
    return true;
}

void parseRangedValue(const QString &text, qint16 &target, qint16 low, qint16 high, qint16 fallback,
                      const QString &name)
{
    // The result is ignored: on unreadable text the target keeps its previous value, which StartUp
    // has set to the default before parsing. Example: "bs 200" logs 200, fails 1..128 and is reset
    // to 2; "bs x" logs the unchanged 2.
    toInt16(text, target);
    WriteLog(name + " = " + QString::number(target));
    if (target < low || target > high) {
        target = fallback;
        WriteLog(name + " reset to default");
    }
}

// Ends with the last visible top-level window whose title is text 1001, or else the first visible
// one, and brings it to the front.
void raiseFirstCopy()
{
    WriteLog(QStringLiteral("activated by a second copy"));
    const QString title = LoadText(1001);
    QWidget *front = nullptr;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && (!front || window->windowTitle() == title))
            front = window;
    }
    if (front) {
        front->showNormal();
        front->raise();
        front->activateWindow();
    }
}

// Files to open that came before the main window was shown.
QStringList g_filesToOpen;

// Queues the files and hands the whole queue over only once the main window exists and is visible;
// std::exchange empties the queue so each file is opened once. A call with an empty list just
// flushes what is queued.
void openWhenShown(const QStringList &files)
{
    g_filesToOpen += files;
    frmMain *main = MainWindow();
    if (main && main->isVisible() && !g_filesToOpen.isEmpty())
        OpenFilesFromDesktop(*main, std::exchange(g_filesToOpen, {}));
}

// Skips argv[0] and decodes each argument with the local 8-bit encoding.
QStringList ArgumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

// Joining with single spaces means an argument that holds spaces later splits into several tokens.
QString CommandLineText(int argc, char **argv)
{
    return ArgumentList(argc, argv).join(' ');
}

void setProcessExit(std::function<void(int)> exitFunction)
{
    g_exit = std::move(exitFunction);
}

void parseBurnSpeed(const QString &text)
{
    parseRangedValue(text, appState().BurnSpeed, 1, 128, 2, QStringLiteral("parseBurnSpeed"));
}

void parseProcessPriority(const QString &text)
{
    parseRangedValue(text, appState().ProcessPriority, 0, 3, 1, QStringLiteral("parseProcessPriority"));
}

// Unknown tokens are ignored. A value switch takes the next token only when one remains, so a
// trailing "bs" does nothing. Example: "DEBUG bs 4" sets DebugMode and a burn speed of 4.
void ParseCommandLine(const QString &commandLine)
{
    AppState &state = appState();
    StringTokenizer tokens;
    tokens.init(commandLine, QStringLiteral(" "));
    while (tokens.hasMoreTokens()) {
        const QString token = tokens.nextToken().toLower();
        if (token == QLatin1String("debug"))
            state.DebugMode = true;
        else if (token == QLatin1String("test"))
            state.TestMode = true;
        else if (token == QLatin1String("cdlog"))
            state.CdLogMode = true;
        else if (token == QLatin1String("noburner"))
            state.NoBurner = true;
        else if (token == QLatin1String("wizard"))
            state.ForceWizard = true;
        else if (token == QLatin1String("bs") && tokens.hasMoreTokens())
            parseBurnSpeed(tokens.nextToken().toLower());
        else if (token == QLatin1String("pp") && tokens.hasMoreTokens())
            parseProcessPriority(tokens.nextToken().toLower());
        else if (token == QLatin1String("lang") && tokens.hasMoreTokens())
            tokens.nextToken(); // chosen before the first text was shown
    }
}

int StartUp(int argc, char **argv)
{
    AppState &state = appState();
    Settings &current = settings();
    // Relative file names are the caller's, before the working folder changes.
    const StartArguments start = SplitStartArguments(ArgumentList(argc, argv), QDir::currentPath());
    UseLanguage(TextLanguageForCommandLine(start.switches));
    InstallMessageBoxes();
    InstallMediaHooks();
    InstallPaneHooks();

    // 1. One copy only; the second hands the first its files and asks it to come to the front.
    auto *guard = new SingleCopyGuard(qApp);
    // A false claim means another copy holds the guard; this copy has passed its files along and
    // returns 0 before creating any window.
    if (!guard->claim(SingleCopyGuard::WhenTaken::AskToRaise, start.files))
        return 0;
    // This copy's own files are queued here and opened after the main window is shown.
    g_filesToOpen = start.files;
    QObject::connect(guard, &SingleCopyGuard::openRequested, qApp, openWhenShown);
    QObject::connect(guard, &SingleCopyGuard::activationRequested, qApp, raiseFirstCopy);
    installTerminationHandler(ShutDown);
    installScreenshotRecorder();

    // 2-4. Help file, working folder, application title.
    const QString programFolder = ApplicationFolder();
    // The folder is created first so that setCurrent below has somewhere to change into.
    QDir().mkpath(programFolder);
    state.HelpFile = HelpFilePath();
    QDir::setCurrent(programFolder);
    QApplication::setApplicationName(LoadText(5350));
    QApplication::setOrganizationName(CompanyName());
    // The installed launcher entry and icon, so desktops match our windows with them.
    QApplication::setDesktopFileName(QStringLiteral("com.velmont.Quillora"));
    QIcon icon(QStringLiteral(":/resources/icons/128x128/quillora.png"));
    icon.addFile(QStringLiteral(":/resources/icons/48x48/quillora.png"));
    QApplication::setWindowIcon(icon);

    // 5-6. Clear the clipboard; the burner holder loads the splash window.
    QApplication::clipboard()->clear();
    // The constructor loads the engines and the splash window that Splash() returns below.
    CDBurner burner;

    // 7-8. Switches.
    state.DebugMode = state.TestMode = state.CdLogMode = state.NoBurner = state.ForceWizard = false;
    state.BurnSpeed = 2;
    state.ProcessPriority = 1;
    // This raw text only goes into the log; the switches that are parsed come from start.switches.
    const QString commandLine = CommandLineText(argc, argv);
    ParseCommandLine(start.switches);

    // 9-10. Log.
    OpenDebugLog(JoinPath(programFolder, QStringLiteral("debug.log")));
    WriteLog(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName() + ' ' + commandLine + " started... ");
    WriteLog("Date = " + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    WriteLog("Year = " + QString::number(QDate::currentDate().year()));
    WriteLog(QStringLiteral("show splash screen"));

    // 11-13.
    SetProgramMode(ModeStarting);
    // The wait cursor stays on through loading and is taken off around each message box and
    // wizard.
    showWaitCursor();
    state.CurrentVersion = QStringLiteral(QUILLORA_VERSION_STRING);
    WriteLog("Version " + state.CurrentVersion);
    frmSplash *splash = Splash();
    splash->show();
    splash->repaint();

    // 14-16. CD images and the recorder.
    InitCDImages();
    burners().BurnerAvailable = true;
    burners().BurnerAvailable = DetermineDriver();
    splash->frmWait->hide();
    splash->repaint();

    // 17-19. Settings.
    WriteLog(QStringLiteral("initialize data"));
    const MessageBoxCall settingsNote = InitSettings();
    // An empty text means InitSettings has nothing to report; otherwise the note is shown with the
    // normal cursor and the wait cursor returns afterwards.
    if (!settingsNote.text.isEmpty()) {
        restoreCursor();
        MessageBox(settingsNote.text, settingsNote.buttons, settingsNote.icon, settingsNote.title);
        showWaitCursor();
    }

    // 20-22. Folders.
    if (!FolderExists(current.dataPath))
        MakePath(current.dataPath);
    if (!FolderExists(current.tempPath))
        MakePath(current.tempPath);
    const QString downloads = JoinPath(current.tempPath, QStringLiteral("MP3-Downloads"));
    if (!FolderExists(downloads))
        MakePath(downloads);
    WriteValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Internet Explorer"),
               QStringLiteral("Download Directory"), downloads);
    // What a killed run left half written. This copy holds the single-copy
    // guard, and writers of other copies hold locks on their files.
    RemoveLeftoverFiles(current.dataPath, current.tempPath);

    // 23. Library.
    WriteLog(QStringLiteral("open database"));
    // This path does its own cleanup instead of calling ShutDown, so settings are not written and
    // g_exit is not called; the process exit code is 1.
    if (!OpenHitDatabase()) {
        UnloadEngines();
        UnloadSplash();
        restoreCursor();
        MessageBox(LoadText(6017), MsgButtons::Ok, MsgIcon::Critical, LoadText(1001));
        CloseDebugLog();
        return 1;
    }

    // 24-26. The views fill the main window's lists, so it is loaded (not shown) first.
    auto *main = new frmMain;
    // The inhibitor and the job notifier are parented to main and are deleted with it.
    setMainWindow(main);
    InitSound();
    OfferPlayerOnDesktop(main, QDBusConnection::sessionBus());
    auto *inhibitor =
        new SleepInhibitor(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), LoadText(8190), main);
    // The QPointer makes the provider return an empty token once the inhibitor has been deleted
    // with the main window.
    SetStayAwakeProvider(
        [inhibitor = QPointer<SleepInhibitor>(inhibitor)] { return inhibitor ? inhibitor->hold() : StayAwakeToken(); });
    SetJobNotifier(new JobNotifier(QDBusConnection::sessionBus(), {}, main));
    InitHits();
    SetProgramMode(ModeIdle);
    WriteLog(QStringLiteral("program flow"));
    // The "wizard" switch forces the setup wizard by setting the stored flag.
    if (state.ForceWizard)
        current.RunSetupWizard = true;

    // 27. Setup wizard.
    if (current.RunSetupWizard) {
        WriteLog(QStringLiteral("loading wizard"));
        restoreCursor();
        // When the wizard returns false, ShutDown ends the process through g_exit; only a replaced
        // g_exit lets startup go on from here.
        if (!RunSetupWizardWindow())
            ShutDown();
    }

    // 28. Library check.
    showWaitCursor();
    // Splash() is checked each time because the splash window may already be gone at this point.
    if (Splash())
        Splash()->SynchOnSplash();
    restoreCursor();

    // 29. Drive scan.
    if (current.UpdateWiz && !current.RunSetupWizard) {
        if (Splash())
            Splash()->hide();
        RunUpdateWindow();
    }

    // 30.
    WriteValue(HKEY_CURRENT_USER, current.SettingsKey, QStringLiteral("version"), current.StoredVersion);

    // 31. Burn wizard.
    if (current.StartWiz && !current.RunSetupWizard) {
        if (Splash() && Splash()->isVisible())
            Splash()->hide();
        RunBurnWizardWindow();
    }

    // 32-33. Main window.
    state.CancelFlag = false;
    main->LoadControls();
    main->show();
    // Queued files are opened through a zero-delay timer, so that show has been processed and
    // openWhenShown sees a visible window.
    if (!g_filesToOpen.isEmpty())
        QTimer::singleShot(0, main, [] { openWhenShown({}); });
    // There is no exec loop: startup stays here until the main window is hidden or deleted.
    pumpWhileVisible(main);

    // 34.
    ShutDown();
    return 0;
}

// The log is closed last so that every earlier step can still write to it; g_exit(0) then ends the
// process.
void ShutDown()
{
    SetProgramMode(ModeShuttingDown);
    WriteSettings();
    CloseHitDatabase();
    UnloadEngines();
    UnloadSplash();
    restoreCursor();
    CloseDebugLog();
    g_exit(0);
}
