// The controls of the main window and their layout. Distances come from the
// window's design in twips at 15 twips per pixel: the library panes start
// 64 px in, the tree 84 px down, both halves end 8 px from the divider, and
// the tree and the file list share the growing height 1:3.
#include "ui/mainwindow/mainwindow.h"

#include "core/texts.h"
#include "ui/cdimages/cdoptionschooser.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/core/windowroutines.h"
#include "ui/library/filelistview.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int LeftIndent = 64;  // 960 twips
constexpr int HalfGap = 8;      // 120 twips either side of the divider
constexpr int HeadingTop = 24;  // 360 twips
constexpr int ControlsTop = 60; // 900 twips
constexpr int PlayerGap = 2;    // 32 twips
constexpr int BottomMargin = 8;
constexpr int ToolbarColumn = 56; // the vertical toolbars with their margin

// Builds a section heading: the label's font made bold at 1.4 times its point size, centred, in
// the style sheet's fixed colour.
QLabel *heading(QWidget *parent, const char *name, int text)
{
    auto *label = new QLabel(LoadText(qint16(text)), parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1e3c78;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// An empty bar whose box layout, with no margins and 2 px spacing, receives buttons in
// buildButtons.
QWidget *toolbar(QWidget *parent, const char *name, QBoxLayout::Direction direction)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QLatin1String(name));
    auto *layout = new QBoxLayout(direction, bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return bar;
}

// A vertical 1 px line; buildControls places a sunken and a raised one side by side as the divider
// between the halves.
QFrame *dividerLine(QWidget *parent, const char *name, QFrame::Shadow shadow)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(shadow);
    line->setLineWidth(1);
    return line;
}

// Both tree and list take a fixed share of the height, whatever they hold.
void shareHeight(QWidget *widget)
{
    // With the vertical policy Ignored, the layout sizes the widget by row stretch alone, whatever
    // its size hint says.
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

} // namespace

// Creates the 26 toolbar buttons into Btn and puts them in six bars. The bars start on central,
// and buildControls later moves them into the two halves.
void frmMain::buildButtons(QWidget *central)
{
    tlbHit = toolbar(central, "tlbHit", QBoxLayout::TopToBottom);
    tlbCD = toolbar(central, "tlbCD", QBoxLayout::TopToBottom);
    tlbBrenn = toolbar(central, "tlbBrenn", QBoxLayout::TopToBottom);
    tlbPlay1 = toolbar(central, "tlbPlay1", QBoxLayout::LeftToRight);
    tlbPlay2 = toolbar(central, "tlbPlay2", QBoxLayout::LeftToRight);
    tlbPlay3 = toolbar(central, "tlbPlay3", QBoxLayout::LeftToRight);

    // Tip text numbers by button index; 0 means no tip, which holds for buttons 4 and 19.
    const int tips[26] = {5200, 5201, 5202, 5203, 0,    5204, 5205, 5206, 5208, 5207, 5210, 5209, 5211,
                          5212, 5213, 5214, 5215, 5216, 5217, 0,    5218, 5219, 5220, 5221, 5222, 5223};
    for (int i = 0; i < 26; ++i) {
        // Index ranges pick the bar: 0-4 tlbHit, 5-10 tlbCD, 11 tlbBrenn, 12-19 tlbPlay1, 20-23
        // tlbPlay2, 24-25 tlbPlay3.
        QWidget *holder = i <= 4 ? tlbHit
            : i <= 10            ? tlbCD
            : i == 11            ? tlbBrenn
            : i <= 19            ? tlbPlay1
            : i <= 23            ? tlbPlay2
                                 : tlbPlay3;
        auto *button = new QToolButton(holder);
        button->setObjectName(QStringLiteral("Btn_%1").arg(i));
        button->setAutoRaise(true);
        // Reached with Tab and pressed with Space; a click leaves the focus
        // in the pane whose selection the button acts on.
        button->setFocusPolicy(Qt::TabFocus);
        button->setCursor(Qt::PointingHandCursor);
        // Buttons 0-11 get 32 px icons in 36 px buttons; the player buttons get 24 px icons in 28
        // px buttons.
        const int size = i <= 11 ? 32 : 24;
        button->setIconSize(QSize(size, size));
        button->setFixedSize(size + 4, size + 4);
        if (tips[i] != 0) {
            // The picture says it to the eye; the tip says it to a screen reader.
            button->setToolTip(LoadText(qint16(tips[i])));
            button->setAccessibleName(button->toolTip());
        }
        // The three switches say "on" or "off" to a screen reader as well.
        button->setCheckable(i == 10 || i == 20 || i == 21);
        Btn[size_t(i)] = button;
        // Buttons 24 and 25 are placed after the loop, on either side of lblVol.
        if (i != 24 && i != 25)
            holder->layout()->addWidget(button);
    }
    // tlbPlay3: volume down, the volume label, volume up.
    lblVol = new QLabel(QStringLiteral("100"), tlbPlay3);
    lblVol->setObjectName(QStringLiteral("lblVol"));
    lblVol->setAlignment(Qt::AlignCenter);
    lblVol->setMinimumWidth(30);
    QFont bold = lblVol->font();
    bold.setBold(true);
    lblVol->setFont(bold);
    tlbPlay3->layout()->addWidget(Btn[24]);
    tlbPlay3->layout()->addWidget(lblVol);
    tlbPlay3->layout()->addWidget(Btn[25]);

    // The stretch keeps the vertical bars' buttons packed at the top.
    static_cast<QBoxLayout *>(tlbHit->layout())->addStretch();
    static_cast<QBoxLayout *>(tlbCD->layout())->addStretch();
    // Hidden buttons without a function, and the cancel toolbar nothing shows.
    for (int i : {4, 11, 19, 22})
        Btn[size_t(i)]->setVisible(false);
    Btn[22]->setEnabled(false);
    // tlbBrenn holds only button 11, itself hidden, and is hidden as a whole.
    tlbBrenn->setVisible(false);
}

void frmMain::setKeyboardOrder()
{
    // Tab walks the library (view filter, tree, file list), then the CD pane
    // (its track list, then its controls and toolbar), then the player, and
    // last the library's toolbar before it starts again.
    QList<QWidget *> order{cmbType,   treKategorie,        lstFiles,           lstBrenner, cmbCDs,
                           txtCDName, cdOptions->cmbPause, cdOptions->cmbLevel};
    for (int i : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0, 1, 2, 3, 4})
        order.append(Btn[size_t(i)]);
    // setTabOrder links each widget to the next, so the chain runs from cmbType to button 4; Qt
    // passes over hidden or disabled widgets in it.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Builds the central widget: both halves as grids, the divider lines between them, the keyboard
// order and the two timers. buildButtons must run first, because the halves take over its bars.
void frmMain::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainBackground"));
    buildButtons(central);

    // Left half: heading, toolbar column, filter, tree, file list, player.
    auto *left = new QWidget(central);
    // The Ignored horizontal policy, with stretch 1 for each half in columns, splits the width
    // evenly between the halves, whatever their contents ask for.
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *leftLayout = new QGridLayout(left);
    leftLayout->setContentsMargins(HalfGap, HeadingTop, HalfGap, BottomMargin);
    // Left margin 8, plus tlbHit's fixed 48, plus this 8 px spacing, puts the controls 64 px in,
    // at LeftIndent.
    leftLayout->setHorizontalSpacing(LeftIndent - ToolbarColumn);
    leftLayout->setVerticalSpacing(0);
    Label1 = heading(left, "Label1", 4041);
    leftLayout->addWidget(Label1, 0, 1);
    // Sized so the rows below start at ControlsTop: top margin 24, plus the heading, plus this
    // spacer make 60 px, so a 20 px heading leaves a 16 px spacer.
    leftLayout->addItem(new QSpacerItem(0, ControlsTop - HeadingTop - Label1->sizeHint().height(), QSizePolicy::Minimum,
                                        QSizePolicy::Fixed),
                        1, 1);
    tlbHit->setParent(left);
    tlbHit->setFixedWidth(ToolbarColumn - HalfGap);
    // The toolbar spans rows 2 to 6 in column 0, from the filter down to the player.
    leftLayout->addWidget(tlbHit, 2, 0, 5, 1);

    cmbType = new QComboBox(left);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    leftLayout->addWidget(cmbType, 2, 1);
    leftLayout->addItem(new QSpacerItem(0, 2, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 1);
    treKategorie = new QTreeWidget(left);
    treKategorie->setObjectName(QStringLiteral("treKategorie"));
    treKategorie->setHeaderHidden(true);
    // The tree is not edited in place and selects one node at a time, whose key the file-list
    // commands read.
    treKategorie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treKategorie->setSelectionMode(QAbstractItemView::SingleSelection);
    treKategorie->setAcceptDrops(true);
    treKategorie->setAutoScroll(true);
    ShowFocusFrame(treKategorie);
    shareHeight(treKategorie);
    leftLayout->addWidget(treKategorie, 4, 1);
    lstFiles = new FileListView(left);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    ShowFocusFrame(lstFiles);
    shareHeight(lstFiles);
    leftLayout->addWidget(lstFiles, 5, 1);
    leftLayout->setRowStretch(4, 1);
    leftLayout->setRowStretch(5, 3);

    // Player grid: tlbPlay1 beside the play time on the first row, tlbPlay2 and tlbPlay3 below
    // them, and column 1 takes the spare width.
    auto *player = new QGridLayout;
    player->setContentsMargins(0, PlayerGap, 0, 0);
    player->setSpacing(PlayerGap);
    tlbPlay1->setParent(left);
    tlbPlay2->setParent(left);
    tlbPlay3->setParent(left);
    player->addWidget(tlbPlay1, 0, 0);
    lblPlaytime = new QLabel(left);
    lblPlaytime->setObjectName(QStringLiteral("lblPlaytime"));
    lblPlaytime->setAlignment(Qt::AlignCenter);
    lblPlaytime->setStyleSheet(QStringLiteral("background: black; color: #00ff00;"));
    QFont timeFont = lblPlaytime->font();
    timeFont.setPointSizeF(9.75);
    lblPlaytime->setFont(timeFont);
    player->addWidget(lblPlaytime, 0, 1);
    player->addWidget(tlbPlay2, 1, 0, Qt::AlignLeft);
    player->addWidget(tlbPlay3, 1, 1, Qt::AlignLeft);
    player->setColumnStretch(1, 1);
    leftLayout->addLayout(player, 6, 1);

    // Right half: heading and logo, CD combo, image facts, track list, and
    // the CD toolbar down the right edge.
    auto *right = new QWidget(central);
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *rightLayout = new QGridLayout(right);
    // The right half uses the same margins as the left, so both headings start at the same height.
    rightLayout->setContentsMargins(HalfGap, HeadingTop, HalfGap, BottomMargin);
    rightLayout->setHorizontalSpacing(HalfGap);
    rightLayout->setVerticalSpacing(0);
    Label2 = heading(right, "Label2", 4042);
    rightLayout->addWidget(Label2, 0, 0);
    Logo = new QLabel(right);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The logo spans the heading and spacer rows at the top right.
    rightLayout->addWidget(Logo, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
    // Same sum as on the left, so the CD combo starts at ControlsTop like the filter.
    rightLayout->addItem(new QSpacerItem(0, ControlsTop - HeadingTop - Label2->sizeHint().height(),
                                         QSizePolicy::Minimum, QSizePolicy::Fixed),
                         1, 0);
    cmbCDs = new QComboBox(right);
    cmbCDs->setObjectName(QStringLiteral("cmbCDs"));
    rightLayout->addWidget(cmbCDs, 2, 0);
    rightLayout->addItem(new QSpacerItem(0, 2, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 0);

    picInfo = new QFrame(right);
    picInfo->setObjectName(QStringLiteral("picInfo"));
    picInfo->setFrameShape(QFrame::StyledPanel);
    auto *info = new QGridLayout(picInfo);
    info->setContentsMargins(4, 4, 10, 4);
    for (int i = 0; i < 3; ++i) {
        // Caption texts count down: row 0 takes 5369, row 1 5368, row 2 5367.
        Label3[size_t(i)] = new QLabel(LoadText(qint16(5369 - i)), picInfo);
        Label3[size_t(i)]->setObjectName(QStringLiteral("Label3_%1").arg(i));
        QFont font = Label3[size_t(i)]->font();
        font.setBold(true);
        Label3[size_t(i)]->setFont(font);
        lblInfo[size_t(i)] = new QLabel(picInfo);
        lblInfo[size_t(i)]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        info->addWidget(Label3[size_t(i)], i, 0);
        info->addWidget(lblInfo[size_t(i)], i, 1);
    }
    lblOptions = new QLabel(LoadText(8150), picInfo);
    lblOptions->setObjectName(QStringLiteral("lblOptions"));
    lblOptions->setFont(Label3[0]->font());
    cdOptions = new CdOptionsChooser(picInfo);
    // As the pause combo is the label's buddy, the label's mnemonic moves the focus to that combo.
    lblOptions->setBuddy(cdOptions->cmbPause);
    info->addWidget(lblOptions, 3, 0);
    info->addWidget(cdOptions, 3, 1);
    lblInfo[0]->setCursor(Qt::PointingHandCursor);
    txtCDName = new QLineEdit(picInfo);
    txtCDName->setObjectName(QStringLiteral("txtCDName"));
    txtCDName->setMaxLength(59);
    txtCDName->setVisible(false);
    // The name editor shares row 0, column 1 with lblInfo[0] and starts hidden; a typed name is
    // capped at 59 characters.
    info->addWidget(txtCDName, 0, 1);
    prgStatus = new QProgressBar(picInfo);
    prgStatus->setObjectName(QStringLiteral("prgStatus"));
    prgStatus->setVisible(false);
    // The progress bar and the status text span both columns below the options.
    info->addWidget(prgStatus, 4, 0, 1, 2);
    lblStatus = new QLabel(picInfo);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    info->addWidget(lblStatus, 5, 0, 1, 2);
    info->setColumnStretch(1, 1);
    rightLayout->addWidget(picInfo, 4, 0);

    lstBrenner = new CDTrackListView(5077, right);
    lstBrenner->setObjectName(QStringLiteral("lstBrenner"));
    ShowFocusFrame(lstBrenner);
    lstBrenner->setToolTip(LoadText(5224));
    // The same tip is set on the view and, through its model, on each row.
    lstBrenner->tracks()->setRowTip(LoadText(5224));
    rightLayout->addWidget(lstBrenner, 5, 0);
    rightLayout->setRowStretch(5, 1);
    // The track list ends 950 twips above the bottom, level with the player.
    rightLayout->addItem(new QSpacerItem(0, 63 - BottomMargin, QSizePolicy::Minimum, QSizePolicy::Fixed), 6, 0);

    auto *cdColumn = new QVBoxLayout;
    cdColumn->setContentsMargins(0, 0, 0, 0);
    tlbCD->setParent(right);
    tlbBrenn->setParent(right);
    cdColumn->addWidget(tlbCD);
    cdColumn->addWidget(tlbBrenn);
    cdColumn->addStretch();
    // The CD bars stand in column 1 from the combo row to the bottom spacer. The stretch keeps
    // them at the top, and the 48 px minimum width reserves the column.
    rightLayout->addLayout(cdColumn, 2, 1, 5, 1);
    rightLayout->setColumnStretch(0, 1);
    rightLayout->setColumnMinimumWidth(1, ToolbarColumn - HalfGap);

    // The halves get equal stretch, and the two lines stand between them with no spacing.
    auto *columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    Line1 = dividerLine(central, "Line1", QFrame::Sunken);
    Line2 = dividerLine(central, "Line2", QFrame::Raised);
    columns->addWidget(left, 1);
    columns->addWidget(Line1);
    columns->addWidget(Line2);
    columns->addWidget(right, 1);
    setCentralWidget(central);

    setKeyboardOrder();

    // Both timers have a 250 ms interval; nothing here starts or connects them.
    MainTimer = new QTimer(this);
    MainTimer->setObjectName(QStringLiteral("MainTimer"));
    MainTimer->setInterval(250);
    StartDrag = new QTimer(this);
    StartDrag->setObjectName(QStringLiteral("StartDrag"));
    StartDrag->setInterval(250);
}
