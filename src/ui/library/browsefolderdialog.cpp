/*
 * Lets the user pick or type a folder, with the drives in a combo box, the folder tree in a view
 * backed by a QFileSystemModel, and the free space of the typed folder in a label. BrowsePath is
 * the shared in-and-out value: Form_Load reads it as the start folder, OK writes the chosen folder
 * into it, and Cancel writes the start folder back. The controls feed each other in one direction.
 * Picking a drive selects its root in the tree, selecting in the tree writes the path into Text1,
 * and each change of Text1 refreshes the free-space label. While Form_Load fills the controls,
 * m_loading stops the drive and tree handlers so they do not overwrite the start folder in Text1.
 */
#include "ui/library/browsefolderdialog.h"

#include "core/appstate.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "platform/drives.h"
#include "ui/core/formtexts.h"
#include "ui/core/windowroutines.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Text1 accepts at most this many characters.
constexpr int MaxPathLength = 259;

// The drive line whose mount point holds the folder (the longest match).
int driveIndexOf(const QComboBox *drives, const QString &folder)
{
    // -1 means no line holds the folder; showFolder then adds a line for it.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = DriveLineRoot(drives->itemText(i));
        // Example: with lines for "/" and "/home", the folder "/home/u/music" is held by both, and
        // "/home" wins as the longer root; "/homework" is held only by "/", because the prefix
        // test needs a slash after the root.
        const bool holds = root == QLatin1String("/") || folder == root || folder.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

// Megabytes with thousands separators ("###,###,###").
QString megabytes(quint64 bytes)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    // Integer division drops the remainder: 5,368,709,120 bytes give 5120, printed with the
    // locale's group separator, as "5,120" in English.
    return locale.toString(bytes / 1024 / 1024);
}

} // namespace

QString &BrowsePath()
{
    // A function-local static, so one string is shared by every dialog and caller for the whole
    // run.
    static QString path;
    return path;
}

frmDurchsuchen::frmDurchsuchen(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDurchsuchen"));
    setProperty("Tag", QStringLiteral("5015"));
    buildControls();
    // Form_Load runs after buildControls because it fills the combo box and the tree, whose
    // signals are already connected.
    Form_Load();
}

void frmDurchsuchen::buildControls()
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(MaxPathLength);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    m_folders = new QFileSystemModel(this);
    // Only folders are listed, without the "." and ".." entries.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QStringLiteral("/"));
    Dir1->setModel(m_folders);
    // Column 0 holds the name; every other column is hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->header()->hide();
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setProperty("Tag", QStringLiteral("5016"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setProperty("Tag", QStringLiteral("5017"));
    // Enter then triggers only OKButton, the default button.
    CancelButton->setAutoDefault(false);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
    layout->addWidget(Drive1);
    layout->addWidget(Dir1, 1);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(Text1, &QLineEdit::textChanged, this, &frmDurchsuchen::Text1_Change);
    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmDurchsuchen::Drive1_Change);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmDurchsuchen::Dir1_Change);
    connect(OKButton, &QPushButton::clicked, this, &frmDurchsuchen::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmDurchsuchen::CancelButton_Click);
}

void frmDurchsuchen::Form_Load()
{
    if (frmMain *main = MainWindow())
        setWindowIcon(main->windowIcon());
    ApplyFormTexts(this);
    CenterOnScreen(this);
    // Kept so that Cancel can put it back into BrowsePath.
    m_startFolder = BrowsePath();
    m_loading = true;
    // Adding the lines selects the first one and fires Drive1_Change, which returns early because
    // m_loading is set.
    Drive1->addItems(SystemDriveLines());
    // A folder that cannot be shown opens the user's home folder instead.
    const QString folder = FolderExists(m_startFolder) ? m_startFolder : QDir::homePath();
    Text1->setText(folder);
    // Text1_Change is not guarded by m_loading, so the setText above already showed the free
    // space.
    showFolder(folder);
    m_loading = false;
    // Cleared here so that only a Cancel of this dialog leaves the flag set.
    appState().CancelFlag = false;
}

void frmDurchsuchen::showFolder(const QString &folder)
{
    int drive = driveIndexOf(Drive1, folder);
    if (drive < 0) {
        // The folder's file system is not one of the listed drives (a tmpfs, say).
        Drive1->addItem(QStorageInfo(folder).rootPath() + QStringLiteral("\t[]"));
        // The added line is the last one and is selected below.
        drive = Drive1->count() - 1;
    }
    Drive1->setCurrentIndex(drive);
    const QModelIndex index = m_folders->index(folder);
    // This fires Dir1_Change, which is ignored while loading; outside loading the tree's path then
    // overwrites Text1.
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
}

QString frmDurchsuchen::dirPath() const
{
    return m_folders->filePath(Dir1->currentIndex());
}

void frmDurchsuchen::Drive1_Change()
{
    // A cleared combo box gives index -1.
    if (m_loading || Drive1->currentIndex() < 0)
        return;
    const QModelIndex index = m_folders->index(DriveLineRoot(Drive1->currentText()));
    // If the model cannot find the root, the tree keeps its current selection.
    if (index.isValid())
        Dir1->setCurrentIndex(index);
}

void frmDurchsuchen::Dir1_Change()
{
    if (m_loading || !Dir1->currentIndex().isValid())
        return;
    // Setting Text1 fires Text1_Change, which recomputes the free space for the new folder.
    Text1->setText(dirPath());
}

void frmDurchsuchen::Text1_Change()
{
    Label1->setText(LoadText(4003) + megabytes(FreeDiskSpace(Text1->text())) + QStringLiteral(" MB"));
}

void frmDurchsuchen::OKButton_Click()
{
    const QString folder = Text1->text();
    if (!FolderExists(folder)) {
        const MsgAnswer answer =
            MessageBox(LoadText(4000) + folder + LoadText(4001), MsgButtons::OkCancel, MsgIcon::None, LoadText(4002));
        // If the user answers Ok and the folder cannot be made, the dialog stays open with the
        // typed text.
        if (answer == MsgAnswer::Ok && !MakeDir(folder))
            return;
    }
    BrowsePath() = folder;
    accept();
}

void frmDurchsuchen::CancelButton_Click()
{
    // BrowsePath gets the start folder back, so callers that read it after a cancel see their own
    // value.
    BrowsePath() = m_startFolder;
    appState().CancelFlag = true;
    // Calls the base reject directly, because this class's reject calls CancelButton_Click and
    // would recurse.
    QDialog::reject();
}

void frmDurchsuchen::reject()
{
    // Escape and the close button therefore restore BrowsePath and set CancelFlag just as the
    // Cancel button does.
    CancelButton_Click();
}
