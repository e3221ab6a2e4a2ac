/*
 * Implements the read-only property dialog for a link. PropertyDialog supplies the bold name
 * label, the two tabs and the buttons. The constructor adds the URL and last-access rows, and
 * Form_Load fills them from the link row found by name. Form_Load also lists the link's category
 * on the second tab.
 */
#include "ui/library/linkpropertiesdialog.h"

#include "core/messagebox.h"
#include "core/texts.h"
#include "library/categorydb.h"
#include "library/librarywindowsdb.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/mainwindow/mainwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const PropertyDialog::Texts LinkTexts{"frmPropLink", "5069", "5072", "5073", "5074", {"5077", "5372"}};

} // namespace

frmPropLink::frmPropLink(const QString &name, QWidget *parent)
    : PropertyDialog(LinkTexts, name, parent)
{
    Label3 = addValueRow("Label2", "5070", "Label3");
    Label5 = addValueRow("Label4", "5071", "Label5");
    // The URL can be selected with the mouse for copying, though not edited.
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // OK only closes the dialog; nothing is written back.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    Form_Load(name);
}

void frmPropLink::Form_Load(const QString &name)
{
    finishLoad();
    lstFiles->clear();
    const std::optional<LinkRow> link = LibraryWindowsDb::linkByName(name);
    // An unknown name leaves the labels empty, but the dialog is still shown.
    if (!link)
        return;
    Label1->setText(link->Name);
    Label3->setText(link->URL);
    Label5->setText(PropertyDateText(link->LastAccess));
    if (const std::optional<CategoryRow> category = CategoryDb::category(link->Kategorie))
        addListEntry(category->Name, GetCategoryImage(category->Icon), {LoadText(4100)});
}

void ShowLinkProperties()
{
    const HitLinkPtr link = SelectedFileListEntry().link;
    // Does nothing when the selected entry is not a link.
    if (!link)
        return;
    frmPropLink dialog(link->Title(), MainWindow());
    ShowModal(&dialog);
}
