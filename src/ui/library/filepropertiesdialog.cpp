/*
 * Shows a sound's library record, its tags, its category and the CD images that hold it, and lets
 * its performer be edited. The constructor builds the rows and calls Form_Load(), which looks the
 * file up by the entry's path. OKButton_Click() looks the file up again, writes the performer, and
 * copies it into the entry only when that write succeeds.
 */
#include "ui/library/filepropertiesdialog.h"

#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/categorydb.h"
#include "library/filetags.h"
#include "library/librarywindowsdb.h"
#include "library/sizetext.h"
#include "ui/core/inputboxes.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/mainwindow/mainwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Longest performer text the edit field accepts.
constexpr int InterpretMaxLength = 200;
// A file may hold hundreds of fields; the window shows the first ones.
constexpr int MaxTagLines = 12;

const PropertyDialog::Texts FileTexts{"frmPropFile", "5052", "5057", "5058", "5059", {"5077", "5372"}};

} // namespace

frmPropFile::frmPropFile(HitSoundPtr sound, QWidget *parent)
    : PropertyDialog(FileTexts, sound ? sound->Title() : QString(), parent)
    , m_sound(std::move(sound))
{
    Label3 = addValueRow("Label2", "5053", "Label3");
    Label5 = addValueRow("Label4", "5054", "Label5");
    txtInterpret = new QLineEdit(this);
    txtInterpret->setObjectName(QStringLiteral("txtInterpret"));
    txtInterpret->setMaxLength(InterpretMaxLength);
    InstallNameKeyFilter(txtInterpret);
    addWidgetRow("Label6", "5055", txtInterpret);
    Label7 = addValueRow("Label8", "5056", "Label7");
    lblTags = addValueRow("lblTagsCaption", "8137", "lblTags");
    lblTags->setWordWrap(true);
    // Tag text is shown literally, never read as rich text.
    lblTags->setTextFormat(Qt::PlainText);
    connect(OKButton, &QPushButton::clicked, this, &frmPropFile::OKButton_Click);
    Form_Load();
}

void frmPropFile::Form_Load()
{
    finishLoad();
    lstFiles->clear();
    const std::optional<FileRow> file = m_sound ? LibraryWindowsDb::fileByPath(m_sound->path()) : std::nullopt;
    // With no library row for the path, the value rows stay unfilled and the list stays empty.
    if (!file)
        return;
    Label1->setText(file->Title);
    Label3->setText(MsToTimeString(file->Time));
    Label5->setText(MegabytesText(file->Size));
    Label7->setText(file->Path);
    txtInterpret->setText(file->Interpret);
    showTags(ReadFileTags(file->Path));
    if (const std::optional<CategoryRow> category = CategoryDb::category(file->Kategorie))
        addListEntry(category->Name, GetCategoryImage(category->Icon), {LoadText(4100)});
    for (const CDImageRow &image : LibraryWindowsDb::imagesHoldingFile(file->Nr))
        addListEntry(image.Name, image.Burned ? QStringLiteral("cd-gebrannt") : QStringLiteral("cd"), {LoadText(4106)});
}

void frmPropFile::showTags(const FileTags &tags)
{
    QStringList lines;
    for (const auto &[name, text] : tags.fields) {
        // At most 12 field lines are shown. A thirteenth field is replaced by an ellipsis line and
        // the rest is skipped, so exactly 12 fields show no ellipsis.
        if (lines.size() == MaxTagLines) {
            lines.append(QStringLiteral("…"));
            break;
        }
        lines.append(name + QStringLiteral(": ") + text);
    }
    // With no fields at all, a loaded text is shown instead of an empty label.
    lblTags->setText(lines.isEmpty() ? LoadText(8138) : lines.join(QLatin1Char('\n')));
}

// The entry's performer changes only when the library row did.
void frmPropFile::OKButton_Click()
{
    const std::optional<FileRow> file = m_sound ? LibraryWindowsDb::fileByPath(m_sound->path()) : std::nullopt;
    if (file && LibraryWindowsDb::setFileInterpret(file->Nr, txtInterpret->text()))
        m_sound->setInterpret(txtInterpret->text());
    // The dialog closes as accepted even when no row was found or the write failed.
    accept();
}

void ShowFileProperties()
{
    const HitSoundPtr sound = SelectedFileListEntry().sound;
    // Links and empty selections open nothing.
    if (!sound)
        return;
    frmPropFile dialog(sound, MainWindow());
    ShowModal(&dialog);
}
