/*
 * Shows a category's properties in a PropertyDialog: its name, date, total size and entry count, a
 * preview of its picture, and a list of its sub-categories and files. The constructor adds the
 * rows and the picture buttons, takes the category number from the node's key, and then runs
 * Form_Load, which reads the stored row and fills everything in. cmdIcon and cmdStandard change
 * only the preview and IconChoice. Nothing is stored until OK, which writes IconChoice as the
 * category's icon when the category was found.
 */
#include "ui/library/categorypropertiesdialog.h"

#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/soundkinds.h"
#include "core/texts.h"
#include "library/categorydb.h"
#include "library/categorypicture.h"
#include "library/librarydb.h"
#include "library/librarywindowsdb.h"
#include "library/sizetext.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"
#include "ui/core/modalwindow.h"
#include "ui/core/taggedcontrol.h"
#include "ui/library/categorytree.h"
#include "ui/mainwindow/mainwindow.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Side in pixels of the preview and of the default picture drawn into it.
constexpr int PictureSide = 64;

const PropertyDialog::Texts CategoryTexts{"frmPropKat", "5060", "5066", "5067", "5068", {"5077", "5372", "5373"}};

// "*.bmp" matches any case: "*.[bB][mM][pP]".
QString anyCasePattern(const QString &pattern)
{
    QString result;
    for (const QChar c : pattern) {
        // Only letters with distinct lower and upper forms are bracketed; "*", "." and digits pass
        // unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

// A filter text of the form "Name (*.x)|*.x|" as a Qt name filter.
QString qtFilter(const QString &text)
{
    // Example: "Bitmaps (*.bmp)|*.bmp|" splits into "Bitmaps (*.bmp)", "*.bmp" and "", giving
    // "Bitmaps (*.[bB][mM][pP])".
    const QStringList parts = text.split(QLatin1Char('|'));
    const QString name = parts.value(0);
    const QString pattern = parts.value(1);
    const qsizetype open = name.indexOf(QLatin1Char('('));
    // Without "(" the whole name is the label; a missing pattern part yields empty parentheses.
    const QString label = (open < 0 ? name : name.left(open)).trimmed();
    return label + QStringLiteral(" (") + anyCasePattern(pattern) + QLatin1Char(')');
}

} // namespace

frmPropKat::frmPropKat(QTreeWidgetItem *node, QWidget *parent)
    : PropertyDialog(CategoryTexts, node ? node->text(0) : QString(), parent)
{
    Label3 = addValueRow("Label2", "5061", "Label3");
    Label5 = addValueRow("Label4", "5062", "Label5");
    Label7 = addValueRow("Label6", "5063", "Label7");
    Image1 = TaggedControl<QLabel>(this, "Image1");
    Image1->setFixedSize(PictureSide, PictureSide);
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    cmdIcon = TaggedControl<QPushButton>(this, "cmdIcon", "5064");
    cmdIcon->setAutoDefault(false);
    cmdStandard = TaggedControl<QPushButton>(this, "cmdStandard", "5065");
    cmdStandard->setAutoDefault(false);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(Image1);
    pictureRow->addWidget(cmdIcon);
    pictureRow->addWidget(cmdStandard);
    pictureRow->addStretch();
    // The picture row goes below the grid's last row and spans both columns.
    generalGrid()->addLayout(pictureRow, generalGrid()->rowCount(), 0, 1, 2);

    connect(cmdIcon, &QPushButton::clicked, this, &frmPropKat::cmdIcon_Click);
    connect(cmdStandard, &QPushButton::clicked, this, &frmPropKat::cmdStandard_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmPropKat::OKButton_Click);
    // Dropping three characters turns the key "Nr:12" into 12; a null node or a key with no number
    // gives 0.
    m_nr = node ? ItemKey(node).mid(3).toInt() : 0;
    // Runs last, since it needs m_nr and every control.
    Form_Load();
}

void frmPropKat::Form_Load()
{
    finishLoad();
    lstFiles->clear();
    const std::optional<CategoryRow> category = CategoryDb::category(m_nr);
    // m_found also keeps OKButton_Click from writing an icon for a category that was not read.
    m_found = category.has_value();
    if (!category) {
        showDefault();
        return;
    }
    Label1->setText(category->Name);
    Label7->setText(PropertyDateText(LibraryWindowsDb::categoryDate(m_nr).value_or(QString())));
    IconChoice = category->Icon;
    const QImage picture = LoadCategoryPicture(category->Icon);
    // A stored icon that does not load shows the default picture, but IconChoice keeps the stored
    // value.
    if (picture.isNull())
        showDefault();
    else
        Image1->setPixmap(QPixmap::fromImage(picture));

    // count covers sub-categories and files, sum only files: two sub-categories and three files
    // give a count of 5.
    qint64 count = 0;
    for (const CategoryRow &child : LibraryWindowsDb::subCategories(m_nr)) {
        addListEntry(child.Name, GetCategoryImage(child.Icon), {LoadText(4100)});
        ++count;
    }
    qint64 sum = 0;
    LibraryDb::visitCategoryFiles(m_nr, QString(), [&](const FileRow &file) {
        // An mp3 file gets a kind text chosen from its path; a wav file gets one fixed text.
        addListEntry(file.Title, file.TypeMP3 ? QStringLiteral("mp3") : QStringLiteral("wav"),
                     {LoadText(file.TypeMP3 ? SoundKindTextNumber(file.Path) : 4102), MegabytesText(file.Size)});
        sum += file.Size;
        ++count;
    });
    Label3->setText(MegabytesText(sum));
    Label5->setText(QString::number(count));
}

void frmPropKat::showDefault()
{
    Image1->setPixmap(ListIcon(QStringLiteral("defCat")).pixmap(PictureSide, PictureSide));
}

QStringList frmPropKat::PictureFilters()
{
    return {qtFilter(LoadText(4097)), qtFilter(LoadText(4098)), qtFilter(LoadText(4099))};
}

// Only a picture that loads changes the preview and the choice; a cancelled
// dialog changes nothing.
void frmPropKat::cmdIcon_Click()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("IconDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(PictureFilters());
    if (!m_dialogFile.isEmpty())
        dialog.selectFile(m_dialogFile);
    if (ShowModal(&dialog) != QDialog::Accepted)
        return;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return;
    // Kept even when the picture fails to load, so the dialog reopens on it.
    m_dialogFile = chosen;
    const QImage picture = LoadCategoryPicture(chosen);
    if (picture.isNull())
        return;
    Image1->setPixmap(QPixmap::fromImage(picture));
    IconChoice = chosen;
}

void frmPropKat::cmdStandard_Click()
{
    showDefault();
    // The empty choice is what gets stored; GetCategoryImage turns names shorter than three
    // characters into the default picture.
    IconChoice.clear();
}

void frmPropKat::OKButton_Click()
{
    // A failed write is logged, and the dialog still closes as accepted.
    if (m_found && !LibraryWindowsDb::setCategoryIcon(m_nr, IconChoice))
        WriteLog(QStringLiteral("!!! frmPropKat.OKButton_Click failed - Err = %1").arg(LibraryWindowsDb::lastError()));
    accept();
}

void ShowCategoryProperties()
{
    frmMain *main = MainWindow();
    QTreeWidgetItem *node = main ? main->treKategorie->currentItem() : nullptr;
    // Nothing is shown without a main window or a selected node.
    if (!node)
        return;
    frmPropKat dialog(node, main);
    ShowModal(&dialog);
}
