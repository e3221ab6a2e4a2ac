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

void click(QAbstractButton *button)
{
    require(button->isEnabled(), button->objectName() + " is disabled");
    // Near the left edge: check boxes and radio buttons answer only over
    // their mark and text, not over the whole width a layout gives them.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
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
        typeInto(input->txtInput, DiscName);
        saveScreenshot(input);
        click(input->cmdOK);
        return input->result();
    });
}

QTreeWidgetItem *categoryNode(frmMain *main, qint32 nr)
{
    return FindNode(main->treKategorie, CategoryNodeKey(nr));
}

void clickNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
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
    void userRun();
    void firstStart();
    void secondStart();
};

void tst_Smoke::userRun()
{
    if (qEnvironmentVariableIsSet(StageVariable))
        QSKIP("a stage runs only its own part");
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

    const QString screens = screensFolder();
    QDir(screens).removeRecursively();
    QVERIFY(QDir().mkpath(screens));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUILLORA_SHOTS", screens);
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
        QVERIFY2(QFile::exists(QDir(screens).filePath(QString(picture) + ".png")), picture);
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
             click(wizard->cmdFwd);
         }},
        {"folders page", [&] { return wizardOnPage(1); },
         [] {
             frmWizard *wizard = shownWindow<frmWizard>();
             typeInto(wizard->txtDatPath, qEnvironmentVariable("QUILLORA_SMOKE_DISCS"));
             typeInto(wizard->txtTmpPath, qEnvironmentVariable("QUILLORA_SMOKE_TEMP"));
             saveScreenshot(wizard, "folders");
             click(wizard->cmdFwd);
         }},
        {"scan page", [&] { return wizardOnPage(2); },
         [music] {
             frmWizard *wizard = shownWindow<frmWizard>();
             // The music folder stands for a drive of this machine.
             wizard->setDriveLines({music + QStringLiteral("\t[Música]")});
             wizard->lstDrives->item(0)->setCheckState(Qt::Checked);
             click(wizard->optAuswahl[1]);
             if (wizard->chkAssStart->isChecked())
                 click(wizard->chkAssStart);
             saveScreenshot(wizard, "scan");
             click(wizard->cmdFwd); // scans, then closes the wizard
         }},
        {"main window with the scanned files",
         [&] { return window() && window()->isVisible() && window()->lstFiles->rowCount() == files; },
         [&] {
             saveScreenshot(window(), "library");
             clickNode(window()->treKategorie, categoryNode(window(), 1));
         }},
        {"category's add-to-CD item enabled", [&] { return window()->Menus.mnuKat2CD->isEnabled(); },
         [&] {
             window()->Menus.mnuKat2CD->trigger();
             require(window()->lstBrenner->rowCount() == files, "the CD did not get the category's files");
             window()->Menus.mnuBrennNormal[0]->trigger();
             for (int i = 0; i < files; ++i)
                 require(window()->lstBrenner->tracks()->track(i)->Checked()
                             && window()->lstBrenner->tracks()->index(i, 0).data(Qt::CheckStateRole).toInt()
                                 == Qt::Checked,
                         "track not normalized");
             saveScreenshot(window(), "cd");
         }},
        {"burn command enabled", [&] { return window()->Menus.mnuCDBrenn->isEnabled(); },
         [&] {
             window()->Menus.mnuCDBrenn->trigger(); // starts the burn job and returns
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
             window()->close(); // the exit question is answered Yes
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
         [&] { clickNode(window()->treKategorie, categoryNode(window(), 1)); }},
        {"the library's files listed", [&] { return window()->lstFiles->rowCount() == files; },
         [&] {
             QComboBox *images = window()->cmbCDs;
             const int index = images->findText(DiscName);
             require(index >= 0, "the burned image is not offered");
             images->setCurrentIndex(index);
             Q_EMIT images->activated(index);
         }},
        {"the burned image's tracks", [&] { return window()->lstBrenner->rowCount() == files; },
         [&] {
             QSqlQuery image(HitDB());
             image.prepare(QStringLiteral("SELECT Burned FROM CDProf WHERE Name = ?"));
             image.addBindValue(DiscName);
             require(image.exec() && image.next() && image.value(0).toBool(), "the image is not marked burned");
             saveScreenshot(window(), "image");
             window()->close();
         }},
    });

    QCOMPARE(startProgram(), 0);
    QVERIFY(script.finished());
}

QTEST_MAIN(tst_Smoke)
#include "tst_smoke.moc"
