/*
 * Provides the base of the property dialogs: a two-tab widget whose first tab has a bold name
 * label above a grid of caption and value rows, and whose second tab is a tree list, with an OK
 * and Cancel row below. Controls are made with text tags, and the real texts are applied in
 * finishLoad. A subclass therefore adds its rows in its constructor and calls finishLoad before
 * the dialog is shown. Cancel rejects, and OK is wired by the subclass. The file also formats
 * stored dates for display and finds the file list's selected entry.
 */
#include "ui/library/propertydialog.h"

#include "core/texts.h"
#include "library/librarydates.h"
#include "ui/core/formtexts.h"
#include "ui/core/listicons.h"
#include "ui/core/taggedcontrol.h"
#include "ui/core/windowroutines.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLabel *namedLabel(QWidget *parent, const char *name, const char *tag)
{
    auto *label = TaggedControl<QLabel>(parent, name, tag);
    // Plain text shows names and URLs with markup characters literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

PropertyDialog::PropertyDialog(const Texts &texts, const QString &entryText, QWidget *parent)
    : QDialog(parent)
    , m_caption(LoadText(4096) + entryText)
{
    setObjectName(QLatin1String(texts.name));
    SSTab1 = TaggedControl<QTabWidget>(this, "SSTab1");
    m_general = new QWidget(SSTab1);
    auto *generalLayout = new QVBoxLayout(m_general);
    Label1 = namedLabel(m_general, "Label1", nullptr);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label1->setFont(bold);
    m_grid = new QGridLayout;
    generalLayout->addWidget(Label1);
    generalLayout->addLayout(m_grid);
    generalLayout->addStretch();

    lstFiles = TaggedControl<QTreeWidget>(SSTab1, "lstFiles");
    lstFiles->setRootIsDecorated(false);
    lstFiles->setColumnCount(int(texts.columns.size()));
    // One column per column tag; the header texts arrive through TagRole when the texts are
    // applied.
    for (int column = 0; column < texts.columns.size(); ++column)
        lstFiles->headerItem()->setData(column, TagRole, texts.columns.at(column));

    SSTab1->addTab(m_general, QString());
    SSTab1->addTab(lstFiles, QString());
    // The tab labels stay empty until ApplyFormTexts reads these tags.
    SSTab1->tabBar()->setTabData(0, QLatin1String(texts.generalTab));
    SSTab1->tabBar()->setTabData(1, QLatin1String(texts.listTab));

    QHBoxLayout *buttons = OkCancelRow(this, OKButton, texts.ok, CancelButton, texts.cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    resize(420, 340);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel *PropertyDialog::addValueRow(const char *captionName, const char *captionTag, const char *valueName)
{
    QLabel *value = namedLabel(m_general, valueName, nullptr);
    value->setWordWrap(true);
    addWidgetRow(captionName, captionTag, value);
    return value;
}

void PropertyDialog::addWidgetRow(const char *captionName, const char *captionTag, QWidget *value)
{
    // rowCount grows with each added row, so rows appear in call order; the caption is top-aligned
    // next to a value that may wrap.
    const int row = m_grid->rowCount();
    m_grid->addWidget(namedLabel(m_general, captionName, captionTag), row, 0, Qt::AlignTop);
    m_grid->addWidget(value, row, 1);
}

void PropertyDialog::finishLoad()
{
    frmMain *main = MainWindow();
    if (main)
        setWindowIcon(main->windowIcon());
    ApplyFormTexts(this);
    setWindowTitle(m_caption);
    CenterOver(this, main);
}

void PropertyDialog::addListEntry(const QString &text, const QString &image, const QStringList &subItems)
{
    // The sub-items fill columns 1 onwards in order.
    auto *item = new QTreeWidgetItem(lstFiles, QStringList{text} + subItems);
    SetItemImage(item, image);
}

QString PropertyDateText(const QString &stored)
{
    static const char *const months[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                         "jul", "ago", "sep", "oct", "nov", "dic"};
    // A time may follow the date.
    const QString text = stored.trimmed();
    // The text is split at its first space: the date is before it and the time after it.
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QDate date = LibraryDateFromText(space < 0 ? text : text.left(space));
    // A date that cannot be read gives an empty string.
    if (!date.isValid())
        return QString();
    // H:mm:ss is tried, then H:mm, and a missing or unreadable time shows as 00:00: day 5 of month
    // 3 with "7:04:09" gives "05.mar.YYYY 07:04", the month taken from the table by month()-1.
    QTime time = space < 0 ? QTime(0, 0) : QTime::fromString(text.mid(space + 1).trimmed(), QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(text.mid(space + 1).trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime(0, 0);
    return QStringLiteral("%1.%2.%3 %4")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(time.toString(QStringLiteral("hh:mm")));
}

HitEntry SelectedFileListEntry()
{
    frmMain *main = MainWindow();
    if (!main)
        return HitEntry();
    const QList<int> selected = main->lstFiles->selectedRows();
    // The first selected row is used, otherwise the current row.
    const int row = selected.isEmpty() ? main->lstFiles->currentIndex().row() : selected.first();
    return main->lstFiles->entries()->entry(row);
}
