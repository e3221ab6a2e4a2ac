/*
 * A non-modal search window, of which at most one exists through g_window. The window deletes
 * itself on close, so the pointer goes null. Three radio buttons pick the field and the key box
 * gives the value. updateSearchButton allows a search only for a usable key. cmdSearch_Click runs
 * LibraryWindowsDb::searchFiles, collects the hits into the list's model and sets the header's
 * indicator to match. Header clicks flip or reset the order and sort the model.
 * SearchSelectionFiles gives other code the files of the selected rows.
 */
#include "ui/library/searchwindow.h"

#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/librarywindowsdb.h"
#include "ui/core/formtexts.h"
#include "ui/core/inputboxes.h"
#include "ui/core/modalwindow.h"
#include "ui/core/taggedcontrol.h"
#include "ui/core/windowroutines.h"
#include "ui/library/filerowsmodel.h"
#include "ui/library/searchresultlist.h"
#include "ui/mainwindow/mainwindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int KeyMaxLength = 200;
// Offsets in twips from the owner's top-left corner, converted with twipsToPixels in Form_Load.
constexpr int OffsetLeftTwips = 885;
constexpr int OffsetTopTwips = 1118;

// QPointer turns null when the window is deleted on close, so the next ShowSearchWindow builds a
// new one.
QPointer<frmSerch> g_window;

} // namespace

frmSerch::frmSerch(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSerch"));
    setProperty("Tag", QStringLiteral("5075"));
    setModal(false);
    buildControls();
    Form_Load();
}

void frmSerch::buildControls()
{
    Label1[0] = TaggedControl<QLabel>(this, "Label1_0", "5076");
    auto *options = new QGroupBox(this);
    auto *optionRow = new QHBoxLayout(options);
    const std::array<const char *, 3> optionTexts{"5077", "5078", "5079"};
    for (size_t i = 0; i < Option1.size(); ++i) {
        Option1[i] = new QRadioButton(options);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setProperty("Tag", QLatin1String(optionTexts[i]));
        optionRow->addWidget(Option1[i]);
        // Passes true, so picking the time option with an invalid key selects that key for
        // correction.
        connect(Option1[i], &QRadioButton::clicked, this, [this] { updateSearchButton(true); });
    }
    Label1[1] = TaggedControl<QLabel>(this, "Label1_1", "5080");
    txtParameter = TaggedControl<QLineEdit>(this, "txtParameter");
    txtParameter->setMaxLength(KeyMaxLength);
    InstallNameKeyFilter(txtParameter);
    cmdSearch = TaggedControl<QPushButton>(this, "cmdSearch", "5081");
    cmdSearch->setDefault(true);
    // Stays disabled until updateSearchButton sees a usable key.
    cmdSearch->setEnabled(false);
    CancelButton = TaggedControl<QPushButton>(this, "CancelButton", "5082");
    CancelButton->setAutoDefault(false);

    lstFiles = new SearchResultList(this);
    // Widths in twips, in column order.
    const std::array<int, ColumnCount> widths{3000, 800, 800, 2000, 600, 3000, 1000, 2000};
    for (int column = 0; column < ColumnCount; ++column)
        lstFiles->setColumnWidth(column, twipsToPixels(widths[size_t(column)]));
    // Mouse presses reach the viewport, not the view itself, so the filter sits there.
    lstFiles->viewport()->installEventFilter(this);
    Label2 = TaggedControl<QLabel>(this, "Label2");

    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(txtParameter, 1);
    keyRow->addWidget(cmdSearch);
    keyRow->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1[0]);
    layout->addWidget(options);
    layout->addWidget(Label1[1]);
    layout->addLayout(keyRow);
    layout->addWidget(lstFiles, 1);
    layout->addWidget(Label2);
    resize(640, 420);

    connect(txtParameter, &QLineEdit::textChanged, this, [this] { updateSearchButton(false); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmSerch::cmdSearch_Click);
    // With WA_DeleteOnClose set by ShowSearchWindow, this also deletes the window.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(lstFiles->header(), &QHeaderView::sectionClicked, this, &frmSerch::lstFiles_ColumnClick);
}

void frmSerch::Form_Load()
{
    QWidget *owner = parentWidget();
    if (owner)
        setWindowIcon(owner->windowIcon());
    ApplyFormTexts(this);
    WidenColumnsToHeaders(lstFiles);
    Label2->setText(QStringLiteral("0 ") + LoadText(5032));
    if (owner)
        move(owner->geometry().topLeft() + QPoint(twipsToPixels(OffsetLeftTwips), twipsToPixels(OffsetTopTwips)));
    Option1[0]->setChecked(true);
    // The start state is title ascending; the indicator shows it before any search.
    m_sortColumn = TitleCol;
    m_sortOrder = Qt::AscendingOrder;
    lstFiles->header()->setSortIndicator(m_sortColumn, m_sortOrder);
}

// Playing times must read m:s; any other key just must not be empty.
void frmSerch::updateSearchButton(bool optionClicked)
{
    // The key is selected only on an option click with a non-empty key, so typing is never
    // interrupted.
    if (Option1[2]->isChecked() && !Check_MinSecTextBox(txtParameter)) {
        cmdSearch->setEnabled(false);
        if (optionClicked && !txtParameter->text().isEmpty()) {
            txtParameter->selectAll();
            txtParameter->setFocus();
        }
        return;
    }
    cmdSearch->setEnabled(!txtParameter->text().isEmpty());
}

// The list shows the statement's order, and its header says so: title or
// performer ascending, time descending.
void frmSerch::cmdSearch_Click()
{
    using LibraryWindowsDb::SearchField;
    // Cleared first, so a failed search leaves the list empty.
    lstFiles->results()->setRows({});
    const QString key = txtParameter->text();
    SearchField field = SearchField::Title;
    qint32 timeLimit = 0;
    if (Option1[1]->isChecked()) {
        field = SearchField::Interpret;
        m_sortColumn = InterpretCol;
        m_sortOrder = Qt::AscendingOrder;
    } else if (Option1[2]->isChecked()) {
        field = SearchField::Time;
        // For a time search, the limit comes from the m:s key.
        timeLimit = LibraryWindowsDb::TimeSearchLimit(key);
        m_sortColumn = TimeCol;
        m_sortOrder = Qt::DescendingOrder;
    } else {
        m_sortColumn = TitleCol;
        m_sortOrder = Qt::AscendingOrder;
    }
    lstFiles->header()->setSortIndicator(m_sortColumn, m_sortOrder);

    QList<LibraryWindowsDb::SearchHit> hits;
    const bool ok = LibraryWindowsDb::searchFiles(
        field, key, timeLimit, [&hits](const LibraryWindowsDb::SearchHit &hit) { hits.append(hit); });
    const qsizetype found = hits.size();
    lstFiles->results()->setRows(std::move(hits));
    // A failed query and a query with no hits both end in showFailure.
    if (!ok || found == 0) {
        showFailure();
        return;
    }
    Label2->setText(QString::number(found) + QLatin1Char(' ') + LoadText(5032));
}

void frmSerch::showFailure()
{
    Label2->setText(LoadText(4028));
    // Each failure is counted in m_beeps as well as sounded.
    ++m_beeps;
    Beep();
}

void frmSerch::lstFiles_ColumnClick(int column)
{
    // Clicking the same column flips the order; a new column starts ascending. With title
    // ascending, a click on title gives descending, and a click on size gives size ascending.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = column;
    lstFiles->sortByColumn(column, m_sortOrder);
}

QList<FileRow> frmSerch::selectedFiles() const
{
    QList<FileRow> files;
    // Rows are taken in the order SelectedRows returns them and mapped to files through the list's
    // model.
    for (int row : SelectedRows(lstFiles))
        files.append(lstFiles->results()->file(row));
    return files;
}

// A press starts from an empty selection, then selects as usual.
bool frmSerch::eventFilter(QObject *watched, QEvent *event)
{
    // Clears before the view handles the press; returning the base result still lets the view
    // select as usual.
    if (watched == lstFiles->viewport() && event->type() == QEvent::MouseButtonPress)
        lstFiles->clearSelection();
    return QDialog::eventFilter(watched, event);
}

void ShowSearchWindow(QWidget *owner)
{
    // An open window is reused; a new one is made only when none exists.
    if (!g_window) {
        g_window = new frmSerch(owner);
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    // Focus goes to the key box every time the window is shown.
    g_window->txtParameter->setFocus();
}

QList<FileRow> SearchSelectionFiles()
{
    // An empty list when no search window is open.
    return g_window ? g_window->selectedFiles() : QList<FileRow>();
}
