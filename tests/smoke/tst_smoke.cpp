// The program as a user meets it, end to end, with its real windows: a first
// start through the setup wizard and its scan of a music folder, a category
// added to the current CD, a normalized burn to the disc image recorder, and a
// second start that finds the library and the burned image again.
//
// Each start is a process of its own: this program runs itself again with a
// stage name, and the stage calls StartUp as main() does. Steps inside the
// windows are driven by a small script polled from the event loop, so they
// run inside the program's own waits. Every shown window saves a picture into
// the screens folder (build/screens, or $QUILLORA_SMOKE_SCREENS).
//
// The run is made twice: once with the mouse and the menus' commands, once
// with the keyboard alone (Tab, arrows, Space, Return, the commands' keys and
// the menus' Alt letters), the same steps through the same windows.

#include "audiofixtures.h"
#include "testenv.h"

#include "app/startup.h"
#include "burning/burnjob.h"
#include "core/messagebox.h"
#include "library/librarydb.h"
#include "ui/burning/burnprogresswindow.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/core/inputdialog.h"
#include "ui/core/modalwindow.h"
#include "ui/dialogs/setupwizard.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/platform/screenshots.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace audiofixtures;

namespace {

const char *const StageVariable = "QUILLORA_SMOKE_STAGE";
const char *const HandsVariable = "QUILLORA_SMOKE_HANDS"; // "mouse" or "keys"
const QString DiscName = QStringLiteral("Mi primer disco");

// The music folder: file name → the fixture it is made from (empty: a tone made here).
struct MusicFile {
    QString name;
    QString mp3Fixture;   // copied as is
    QString referenceWav; // its decode in CD format by mpg123
    double frequency = 0; // tone of a made WAV
    int peak = 0;
};
const QList<MusicFile> &musicFiles()
{
    static const QList<MusicFile> files{
        {QStringLiteral("Canción del mar.mp3"), QStringLiteral("cbr128.mp3"), QStringLiteral("ref_cbr128.wav"), 0, 0},
        {QStringLiteral("Lluvia.wav"), QString(), QString(), 330.0, 9000},
        {QStringLiteral("Viento del norte.wav"), QString(), QString(), 523.0, 21000},
    };
    return files;
}

// A stereo tone in CD format, three seconds, its largest sample `peak`.
QVector<qint16> tone(double frequency, int peak)
{
    QVector<qint16> samples;
    const int frames = 3 * 44100;
    samples.reserve(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const double value = std::sin(2 * M_PI * frequency * i / 44100.0);
        samples << qint16(std::lround(peak * value)) << qint16(std::lround(peak * 0.5 * value));
    }
    return samples;
}

// Peak normalization to -1 dBFS as a disc track receives it.
QVector<qint16> normalized(const QVector<qint16> &samples)
{
    int peak = 0;
    for (qint16 sample : samples)
        peak = qMax(peak, std::abs(int(sample)));
    const double gain = peak > 0 ? std::lround(32767.0 * std::pow(10.0, -1.0 / 20.0)) / double(peak) : 1.0;
    QVector<qint16> result;
    result.reserve(samples.size());
    for (qint16 sample : samples)
        result << qint16(qBound(-32768L, std::lround(sample * gain), 32767L));
    return result;
}

QByteArray pcmBytes(const QVector<qint16> &samples)
{
    QByteArray bytes(reinterpret_cast<const char *>(samples.constData()), samples.size() * qsizetype(sizeof(qint16)));
    return bytes; // little-endian on the machines we build for, as in the BIN
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString screensFolder()
{
    const QString chosen = qEnvironmentVariable("QUILLORA_SMOKE_SCREENS");
    return chosen.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screens") : chosen;
}

// A failed step ends the stage's process at once: the program's own waits
// would otherwise keep it running. The parent sees the exit code.
void require(bool condition, const QString &what)
{
    if (condition)
        return;
    std::fprintf(stderr, "SMOKE FAILED: %s\n", qPrintable(what));
    std::fflush(nullptr);
    ::_exit(3);
}

template<typename Window>
Window *shownWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *found = qobject_cast<Window *>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

QTreeWidgetItem *categoryNode(frmMain *main, qint32 nr)
{
    return FindNode(main->treKategorie, CategoryNodeKey(nr));
}

// How the user works the windows. Each step of the run says what the user
// does; the hands say how.
class Hands {
public:
    virtual ~Hands() = default;
    virtual void press(QAbstractButton *button) = 0; // a wizard's or box's button
    virtual void typeInto(QLineEdit *box, const QString &text) = 0;
    virtual void tick(QListWidget *list, int row) = 0;
    virtual void choose(QAbstractButton *option) = 0; // an option, or a check box turned over
    virtual void selectNode(QTreeWidget *tree, QTreeWidgetItem *node) = 0;
    virtual void chooseItem(QComboBox *box, const QString &text) = 0;
    virtual void addCategoryToCD(frmMain *main) = 0;
    virtual void normalizeAll(frmMain *main) = 0;
    virtual void burn(frmMain *main) = 0;
    virtual void quit(frmMain *main) = 0;
};

// The mouse, and the menus' commands where the user would pick one.
class Mouse : public Hands {
public:
    void press(QAbstractButton *button) override
    {
        require(button->isEnabled(), button->objectName() + " is disabled");
        // Near the left edge: check boxes and radio buttons answer only over
        // their mark and text, not over the whole width a layout gives them.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(qMin(8, button->width() / 2), button->height() / 2));
    }
    void typeInto(QLineEdit *box, const QString &text) override
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void tick(QListWidget *list, int row) override { list->item(row)->setCheckState(Qt::Checked); }
    void choose(QAbstractButton *option) override { press(option); }
    void selectNode(QTreeWidget *tree, QTreeWidgetItem *node) override
    {
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }
    void chooseItem(QComboBox *box, const QString &text) override
    {
        const int index = box->findText(text);
        require(index >= 0, text + " is not offered");
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    void addCategoryToCD(frmMain *main) override { main->Menus.mnuKat2CD->trigger(); }
    void normalizeAll(frmMain *main) override { main->Menus.mnuBrennNormal[0]->trigger(); }
    void burn(frmMain *main) override { main->Menus.mnuCDBrenn->trigger(); } // starts the burn job and returns
    void quit(frmMain *main) override { main->close(); }                     // the exit question is answered Yes
};

// The keyboard alone: no mouse event and no call into the windows, only
// keys pressed where the focus is, as a user looking at the screen would.
class Keys : public Hands {
public:
    void press(QAbstractButton *button) override
    {
        require(button->isEnabled(), button->objectName() + " is disabled");
        QWidget *window = button->window();
        if (auto *pushButton = qobject_cast<QPushButton *>(button); pushButton && pushButton->isDefault()) {
            key(window, Qt::Key_Return);
            return;
        }
        tabTo(button);
        key(window, Qt::Key_Space);
    }
    void typeInto(QLineEdit *box, const QString &text) override
    {
        tabTo(box);
        key(box->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        require(box->text() == text, box->objectName() + " did not take the text typed");
    }
    void tick(QListWidget *list, int row) override
    {
        tabTo(list);
        key(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            key(list, Qt::Key_Down);
        require(list->currentRow() == row, "row not reached in " + list->objectName());
        if (list->item(row)->checkState() != Qt::Checked)
            key(list, Qt::Key_Space);
        require(list->item(row)->checkState() == Qt::Checked, "row not ticked in " + list->objectName());
    }
    void choose(QAbstractButton *option) override
    {
        // Tab stops once in a group of options; the arrows choose in it.
        QWidget *window = option->window();
        for (int i = 0; i < 40 && !sameGroup(window->focusWidget(), option); ++i)
            key(window, Qt::Key_Tab);
        for (int i = 0; i < 10 && window->focusWidget() != option; ++i)
            key(window, Qt::Key_Down);
        require(window->focusWidget() == option, option->objectName() + " not reached with the keyboard");
        if (!option->autoExclusive() || !option->isChecked())
            key(window, Qt::Key_Space);
    }
    void selectNode(QTreeWidget *tree, QTreeWidgetItem *node) override
    {
        tabTo(tree);
        key(tree, Qt::Key_Home);
        for (int i = 0; i < 100 && tree->currentItem() != node; ++i) {
            QTreeWidgetItem *current = tree->currentItem();
            key(tree, current && current->childCount() > 0 && !current->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
        }
        require(tree->currentItem() == node, "node not reached in " + tree->objectName());
    }
    void chooseItem(QComboBox *box, const QString &text) override
    {
        tabTo(box);
        key(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            key(box, Qt::Key_Down);
        require(box->currentText() == text, text + " not chosen in " + box->objectName());
    }
    void addCategoryToCD(frmMain *main) override
    {
        require(main->focusWidget() == main->treKategorie, "the tree has not the focus");
        giveActivationBack(main);
        key(main, Qt::Key_D, Qt::ControlModifier);
    }
    void normalizeAll(frmMain *main) override
    {
        tabTo(main->lstBrenner);
        chooseFromMenu(main, main->Menus.mnuBrennNormal[0]);
    }
    void burn(frmMain *main) override
    {
        giveActivationBack(main);
        key(main, Qt::Key_B, Qt::ControlModifier);
    }
    void quit(frmMain *main) override { chooseFromMenu(main, main->Menus.mnuEnde); }

private:
    // The key goes where the window's focus is, as a typed key does.
    static void key(QWidget *window, Qt::Key code, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focused = window->window()->focusWidget();
        QTest::keyClick(focused ? focused : window, code, modifiers);
    }
    static void tabTo(QWidget *target)
    {
        QWidget *window = target->window();
        for (int i = 0; i < 60 && window->focusWidget() != target; ++i)
            key(window, Qt::Key_Tab);
        require(window->focusWidget() == target, target->objectName() + " not reached with Tab");
    }
    static bool sameGroup(const QWidget *focused, const QAbstractButton *option)
    {
        const auto *button = qobject_cast<const QAbstractButton *>(focused);
        return button == option
            || (button && option->autoExclusive() && button->autoExclusive()
                && button->parentWidget() == option->parentWidget() && button->metaObject() == option->metaObject());
    }
    // A window system gives the activation back to the window when its menu
    // or a dialog closes; the headless platform can leave it with the closed
    // one, where the window's keys would not reach it.
    static void giveActivationBack(frmMain *main)
    {
        QCoreApplication::processEvents();
        if (!main->isVisible())
            return; // the command closed it
        QWidget *active = QApplication::activeWindow();
        if (active != main && (!active || !active->isVisible()))
            main->activateWindow();
        require(QTest::qWaitFor([main] { return QApplication::activeWindow() == main; }),
                "the main window is not active but "
                    + (QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString("none")));
    }
    // Alt and the letter of the item's menu (in the language shown) open it;
    // the arrows walk to the item, Return runs it.
    static void chooseFromMenu(frmMain *main, QAction *item)
    {
        giveActivationBack(main);
        QKeySequence altLetter;
        for (QObject *holder : item->associatedObjects()) {
            if (const auto *menu = qobject_cast<QMenu *>(holder))
                altLetter = QKeySequence::mnemonic(menu->title());
        }
        require(!altLetter.isEmpty(), "the menu of " + item->objectName() + " has no Alt letter");
        key(main, altLetter[0].key(), altLetter[0].keyboardModifiers());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        require(menu && menu->actions().contains(item), "the menu of " + item->objectName() + " did not open");
        for (int i = 0; i < menu->actions().size() && menu->activeAction() != item; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        require(menu->activeAction() == item, item->objectName() + " not reached in its menu");
        QTest::keyClick(menu, Qt::Key_Return);
        giveActivationBack(main);
    }
};

Hands &hands()
{
    static Mouse mouse;
    static Keys keys;
    return qgetenv(HandsVariable) == "keys" ? static_cast<Hands &>(keys) : mouse;
}

// Steps that wait for a state of the windows and then act. Polled from the
// event loop, so a step whose action waits (a scan, a burn) lets the next
// steps run inside that wait.
class Script : public QObject {
public:
    struct Step {
        QString name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit Script(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        schedule();
    }
    bool finished() const { return m_next == m_steps.size(); }

private:
    void schedule()
    {
        QTimer::singleShot(20, this, [this] { poll(); });
    }
    void poll()
    {
        if (finished())
            return;
        const Step &step = m_steps.at(m_next);
        if (!m_waiting.isValid())
            m_waiting.start();
        if (!step.ready()) {
            require(m_waiting.elapsed() < 120000, "timed out waiting for: " + step.name);
            schedule();
            return;
        }
        std::fprintf(stderr, "smoke step: %s\n", qPrintable(step.name));
        ++m_next;
        m_waiting.invalidate();
        schedule();
        step.act();
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QElapsedTimer m_waiting;
};

// Message boxes are answered as a user going ahead would (OK, Yes) and
// logged; the name prompt after the burn gets the disc's name.
void answerDialogs()
{
    setMessageBoxResponder([](const MessageBoxCall &call) {
        std::fprintf(stderr, "message box: %s\n", qPrintable(call.text));
        return call.buttons == MsgButtons::YesNo || call.buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes
                                                                                            : MsgAnswer::Ok;
    });
    setModalResponder([](QWidget *window) {
        auto *input = qobject_cast<frmInput *>(window);
        require(input, "unexpected window " + window->objectName());
        input->show();
        hands().typeInto(input->txtInput, DiscName);
        saveScreenshot(input);
        hands().press(input->cmdOK);
        return input->result();
    });
}

int startProgram()
{
    int exitCode = -1;
    setProcessExit([&exitCode](int code) { exitCode = code; });
    char name[] = "quillora";
    char *arguments[] = {name, nullptr};
    StartUp(1, arguments);
    return exitCode;
}

int runStage(const QString &stage, const QProcessEnvironment &environment)
{
    QProcess child;
    QProcessEnvironment stageEnvironment = environment;
    stageEnvironment.insert(StageVariable, stage);
    child.setProcessEnvironment(stageEnvironment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {stage});
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

} // namespace

class tst_Smoke : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void userRun_data();
    void userRun();
    void firstStart();
    void secondStart();
};

void tst_Smoke::userRun_data()
{
    QTest::addColumn<QString>("hands");
    QTest::addColumn<QString>("screens"); // below the screens folder
    QTest::newRow("mouse") << "mouse" << QString();
    QTest::newRow("keys only") << "keys"
                               << "keys";
}

void tst_Smoke::userRun()
{
    if (qEnvironmentVariableIsSet(StageVariable))
        QSKIP("a stage runs only its own part");
    QFETCH(QString, hands);
    QFETCH(QString, screens);
    TestEnvironment env;
    const QString music = env.path("Música");
    const QString discs = env.path("Discos");
    QVERIFY(QDir().mkpath(music));

    // The music folder and what each file becomes on the disc.
    QMap<QString, QByteArray> expected; // title → track audio
    for (const MusicFile &file : musicFiles()) {
        const QString path = QDir(music).filePath(file.name);
        QVector<qint16> samples;
        if (!file.mp3Fixture.isEmpty()) {
            QVERIFY(QFile::copy(fixture(file.mp3Fixture), path));
            QVERIFY(readSamples(fixture(file.referenceWav), samples));
        } else {
            samples = tone(file.frequency, file.peak);
            QVERIFY(writeFile(path, pcm16Wav(samples, 2, 44100)));
        }
        expected.insert(QFileInfo(file.name).completeBaseName(), pcmBytes(normalized(samples)));
    }

    // The keyboard's pictures go below the mouse's, which the README shows.
    const QString shots = QDir(screensFolder()).filePath(screens);
    const QStringList earlier = QDir(shots).entryList({"*.png"}, QDir::Files);
    for (const QString &picture : earlier)
        QFile::remove(QDir(shots).filePath(picture));
    QVERIFY(QDir().mkpath(shots));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(HandsVariable, hands);
    environment.insert("QUILLORA_SHOTS", shots);
    environment.insert("QUILLORA_SMOKE_MUSIC", music);
    environment.insert("QUILLORA_SMOKE_DISCS", discs);
    environment.insert("QUILLORA_SMOKE_TEMP", env.path("Temporal"));

    QCOMPARE(runStage("firstStart", environment), 0);

    // The burned image: one CUE and its BIN, each track the normalized audio
    // of its file, padded to whole sectors.
    const QStringList cues = QDir(discs).entryList({"*.cue"}, QDir::Files);
    QCOMPARE(cues.size(), 1);
    const QString cue = QString::fromLatin1(readAll(QDir(discs).filePath(cues.first())));
    const QString binName = QFileInfo(cues.first()).completeBaseName() + ".bin";
    QVERIFY(cue.contains("FILE \"" + binName + "\" BINARY\n"));
    const QByteArray bin = readAll(QDir(discs).filePath(binName));
    const QRegularExpression trackEntry(QStringLiteral("TRACK \\d+ AUDIO\\n    TITLE \"([^\"]*)\"\\n(?:.*\\n)*?"
                                                       "    INDEX 01 (\\d\\d):(\\d\\d):(\\d\\d)"));
    QStringList titles;
    QList<qint64> starts;
    for (auto match = trackEntry.globalMatch(cue); match.hasNext();) {
        const QRegularExpressionMatch entry = match.next();
        titles << entry.captured(1);
        starts << ((entry.captured(2).toLongLong() * 60 + entry.captured(3).toLongLong()) * 75
                   + entry.captured(4).toLongLong())
                * 2352;
    }
    QCOMPARE(titles.size(), expected.size());
    starts << bin.size();
    for (int i = 0; i < titles.size(); ++i) {
        QVERIFY2(expected.contains(titles[i]), qPrintable(titles[i]));
        const QByteArray &audio = expected.value(titles[i]);
        const QByteArray track = bin.mid(starts[i], starts[i + 1] - starts[i]);
        QCOMPARE(track.size(), (audio.size() + 2351) / 2352 * 2352);
        QVERIFY2(track.left(audio.size()) == audio, qPrintable("audio differs: " + titles[i]));
        QVERIFY(track.mid(audio.size()).count('\0') == track.size() - audio.size());
    }
    QVERIFY(QDir(discs).entryList(QDir::Files | QDir::Hidden).size() == 2); // no temporary file left

    QCOMPARE(runStage("secondStart", environment), 0);
    for (const char *picture : {"frmWizard-welcome", "frmWizard-folders", "frmWizard-scan", "frmMain-library",
                                "frmMain-cd", "frmInput", "frmMain-burned", "frmMain-image"})
        QVERIFY2(QFile::exists(QDir(shots).filePath(QString(picture) + ".png")), picture);
}

void tst_Smoke::firstStart()
{
    if (qgetenv(StageVariable) != "firstStart")
        QSKIP("runs as a stage of userRun");
    answerDialogs();
    const QString music = qEnvironmentVariable("QUILLORA_SMOKE_MUSIC");
    const qsizetype files = musicFiles().size();
    auto wizardOnPage = [](int page) {
        frmWizard *wizard = shownWindow<frmWizard>();
        return wizard && wizard->page() == page;
    };
    auto window = [] { return MainWindow(); };
    bool burnStarted = false;
    const auto burnEnded = [&] { return burnStarted && !BurnJobsRunning(); };

    Script script({
        {"welcome page of the setup wizard", [&] { return wizardOnPage(0); },
         [] {
             frmWizard *wizard = shownWindow<frmWizard>();
             require(wizard->cmbBrenner->count() > 0, "no recorder offered");
             saveScreenshot(wizard, "welcome");
             hands().press(wizard->cmdFwd);
         }},
        {"folders page", [&] { return wizardOnPage(1); },
         [] {
             frmWizard *wizard = shownWindow<frmWizard>();
             hands().typeInto(wizard->txtDatPath, qEnvironmentVariable("QUILLORA_SMOKE_DISCS"));
             hands().typeInto(wizard->txtTmpPath, qEnvironmentVariable("QUILLORA_SMOKE_TEMP"));
             saveScreenshot(wizard, "folders");
             hands().press(wizard->cmdFwd);
         }},
        {"scan page", [&] { return wizardOnPage(2); },
         [music] {
             frmWizard *wizard = shownWindow<frmWizard>();
             // The music folder stands for a drive of this machine.
             wizard->setDriveLines({music + QStringLiteral("\t[Música]")});
             hands().tick(wizard->lstDrives, 0);
             hands().choose(wizard->optAuswahl[1]);
             if (wizard->chkAssStart->isChecked())
                 hands().choose(wizard->chkAssStart);
             require(wizard->optAuswahl[1]->isChecked() && !wizard->chkAssStart->isChecked(), "options not chosen");
             saveScreenshot(wizard, "scan");
             hands().press(wizard->cmdFwd); // scans, then closes the wizard
         }},
        {"main window with the scanned files",
         [&] { return window() && window()->isVisible() && window()->lstFiles->rowCount() == files; },
         [&] {
             saveScreenshot(window(), "library");
             hands().selectNode(window()->treKategorie, categoryNode(window(), 1));
         }},
        {"category's add-to-CD item enabled", [&] { return window()->Menus.mnuKat2CD->isEnabled(); },
         [&] {
             hands().addCategoryToCD(window());
             require(window()->lstBrenner->rowCount() == files, "the CD did not get the category's files");
             hands().normalizeAll(window());
             for (int i = 0; i < files; ++i)
                 require(window()->lstBrenner->tracks()->track(i)->Checked()
                             && window()->lstBrenner->tracks()->index(i, 0).data(Qt::CheckStateRole).toInt()
                                 == Qt::Checked,
                         "track not normalized");
             saveScreenshot(window(), "cd");
         }},
        {"burn command enabled", [&] { return window()->Menus.mnuCDBrenn->isEnabled(); },
         [&] {
             hands().burn(window());
             burnStarted = true;
         }},
        {"burn window", [&] { return shownWindow<frmBurning>() || burnEnded(); },
         [] {
             if (frmBurning *progress = shownWindow<frmBurning>())
                 saveScreenshot(progress, "writing");
         }},
        {"burn ended", burnEnded,
         [&] {
             saveScreenshot(window(), "burned");
             hands().quit(window());
         }},
    });

    QCOMPARE(startProgram(), 0);
    QVERIFY(script.finished());
}

void tst_Smoke::secondStart()
{
    if (qgetenv(StageVariable) != "secondStart")
        QSKIP("runs as a stage of userRun");
    answerDialogs();
    const qsizetype files = musicFiles().size();
    auto window = [] { return MainWindow(); };

    Script script({
        {"main window", [&] { return window() && window()->isVisible(); },
         [&] { hands().selectNode(window()->treKategorie, categoryNode(window(), 1)); }},
        {"the library's files listed", [&] { return window()->lstFiles->rowCount() == files; },
         [&] {
             require(window()->cmbCDs->findText(DiscName) >= 0, "the burned image is not offered");
             hands().chooseItem(window()->cmbCDs, DiscName);
         }},
        {"the burned image's tracks", [&] { return window()->lstBrenner->rowCount() == files; },
         [&] {
             QSqlQuery image(HitDB());
             image.prepare(QStringLiteral("SELECT Burned FROM CDProf WHERE Name = ?"));
             image.addBindValue(DiscName);
             require(image.exec() && image.next() && image.value(0).toBool(), "the image is not marked burned");
             saveScreenshot(window(), "image");
             hands().quit(window());
         }},
    });

    QCOMPARE(startProgram(), 0);
    QVERIFY(script.finished());
}

QTEST_MAIN(tst_Smoke)
#include "tst_smoke.moc"
