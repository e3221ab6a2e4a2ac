/*
 * Builds and drives the burn progress window. frmBurning lays out a track line, a track bar and a
 * total bar with percent labels, and watch connects a MediaJob's infoMessage, subPercent and
 * percent signals to them. BurningForm keeps a single window, built again if it was destroyed.
 * ShowBurnJob ties a BurnJob's progressShown, recorderDone and finished signals to that window and
 * to the job's list window. The list window is disabled under a wait cursor while progress shows,
 * the end is notified through notifyBurnEnded, and the list window comes back when the job
 * finishes.
 */
#include "ui/burning/burnprogresswindow.h"

#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "ui/burning/burncommand.h"
#include "ui/core/formtexts.h"
#include "ui/core/windowroutines.h"
#include "ui/desktop/jobnotifier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

namespace {

// After a confirmed cancel the window hides this long afterwards, so the full bars stay visible;
// the hide does not wait for the job.
constexpr int CancelCloseMs = 3000;

// A null tag leaves the label without a Tag property; the two percent labels use that and get
// their text set directly.
QLabel *taggedLabel(QWidget *parent, const char *name, const char *tag)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (tag)
        label->setProperty("Tag", QLatin1String(tag));
    return label;
}

// Each bar runs 0 to 100, the same range the percent setters accept, and shows no text of its own
// because the label beside it shows the percent.
QProgressBar *bar(QWidget *parent, const char *name)
{
    auto *progress = new QProgressBar(parent);
    progress->setObjectName(QLatin1String(name));
    progress->setRange(0, 100);
    progress->setTextVisible(false);
    return progress;
}

// The bar takes all spare width (stretch 1); the percent label keeps at least 48 pixels,
// right-aligned.
QHBoxLayout *barRow(QProgressBar *progress, QLabel *percent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(progress, 1);
    percent->setMinimumWidth(48);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(percent);
    return row;
}

} // namespace

// A top-level window whose hints give it only a title bar, so no close button is offered.
frmBurning::frmBurning(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmBurning"));
    setProperty("Tag", QStringLiteral("5315"));
    setWindowIcon(QApplication::windowIcon());

    labelTitleGeneral = taggedLabel(this, "labelTitleGeneral", "5312");
    labelTitleGeneral->setAlignment(Qt::AlignCenter);
    labelTitleGeneral->setWordWrap(true);
    lblStatus = taggedLabel(this, "lblStatus", "5313");
    prgStatus = bar(this, "prgStatus");
    lblStatusPc = taggedLabel(this, "lblStatusPc", nullptr);
    lblStatusPc->setText(QStringLiteral("0 %"));
    lblTotal = taggedLabel(this, "lblTotal", "5314");
    prgTotal = bar(this, "prgTotal");
    lblTotalPc = taggedLabel(this, "lblTotalPc", nullptr);
    lblTotalPc->setText(QStringLiteral("0 %"));
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setProperty("Tag", QStringLiteral("5316"));
    CancelButton->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelTitleGeneral);
    layout->addSpacing(8);
    layout->addWidget(lblStatus);
    layout->addLayout(barRow(prgStatus, lblStatusPc));
    layout->addWidget(lblTotal);
    layout->addLayout(barRow(prgTotal, lblTotalPc));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(420, 200);

    connect(CancelButton, &QPushButton::clicked, this, &frmBurning::CancelButton_Click);
    ApplyFormTexts(this);
}

void frmBurning::watch(MediaJob *job)
{
    // The previous job's signals to this window are cut first, so its late progress can't
    // overwrite the new job's. m_job is a QPointer, so a deleted job reads as null.
    if (m_job)
        m_job->disconnect(this);
    m_job = job;
    connect(job, &MediaJob::infoMessage, this, &frmBurning::SetTrackInfo);
    connect(job, &MediaJob::subPercent, this, &frmBurning::SetTrackPercent);
    connect(job, &MediaJob::percent, this, &frmBurning::SetTotalPercent);
}

void frmBurning::Open(QWidget *owner)
{
    WriteLog(QStringLiteral("Load frmBurning"));
    ApplyFormTexts(this);
    if (owner) {
        // winId() creates the native window, so windowHandle() is non-null for setTransientParent;
        // the transient parent keeps it above its owner while it stays a separate window.
        winId();
        if (QWindow *ownerWindow = owner->window()->windowHandle())
            windowHandle()->setTransientParent(ownerWindow);
        CenterOver(this, owner->window());
    } else {
        CenterOnScreen(this);
    }
    show();
    raise();
    activateWindow();
}

void frmBurning::SetTrackInfo(const QString &text)
{
    lblStatus->setText(text);
}

// Values outside 0..100 are dropped, leaving bar and label at the last valid value; 42 sets the
// bar to 42 and the label to "42 %".
void frmBurning::SetTrackPercent(int percent)
{
    if (percent < 0 || percent > 100)
        return;
    prgStatus->setValue(percent);
    lblStatusPc->setText(QString::number(percent) + QLatin1String(" %"));
}

void frmBurning::SetTotalPercent(int percent)
{
    // Same range rule as the track bar.
    if (percent < 0 || percent > 100)
        return;
    prgTotal->setValue(percent);
    lblTotalPc->setText(QString::number(percent) + QLatin1String(" %"));
}

void frmBurning::closeEvent(QCloseEvent *event)
{
    // Every close request is ignored; only hide() takes the window away.
    event->ignore();
}

void frmBurning::keyPressEvent(QKeyEvent *event)
{
    // Escape is accepted and dropped, so it neither closes the window nor reaches the parent.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmBurning::changeEvent(QEvent *event)
{
    // Logs only when the change made this the active window, not when it lost activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        WriteLog(QStringLiteral("Activate frmBurning"));
    QWidget::changeEvent(event);
}

void frmBurning::CancelButton_Click()
{
    // Any answer but Yes leaves the job running untouched.
    if (MessageBox(LoadText(5310), MsgButtons::YesNo, MsgIcon::Question, LoadText(5311)) != MsgAnswer::Yes)
        return;
    SetTrackPercent(100);
    SetTotalPercent(100);
    // repaint() paints at once instead of waiting for the event loop, so the full bars show before
    // cancel() runs.
    repaint();
    // m_job is null if no job was watched or the job was deleted.
    if (m_job)
        m_job->cancel();
    // The window goes after a moment, whenever the job ends.
    QTimer::singleShot(CancelCloseMs, this, &QWidget::hide);
}

frmBurning *BurningForm()
{
    // The QPointer turns null if the window is deleted, so the next call builds a new one, with no
    // parent.
    static QPointer<frmBurning> form;
    if (!form)
        form = new frmBurning;
    return form;
}

namespace {

// Told once per job: when the recorder is done (before the messages that wait
// for the user), or at the end of a job that never reached the recorder.
void notifyBurnEnded(const BurnJob &job)
{
    using Outcome = JobNotifier::Outcome;
    // Checked in order: a written disc counts as done (with the test-mode text when BurnTestMode
    // is set), otherwise a cancel, otherwise a failure.
    if (job.discWritten())
        NotifyJobEnded(Outcome::Done, LoadText(burnJob().BurnTestMode ? 8162 : 6011), job.discName());
    else if (job.wasCancelled())
        NotifyJobEnded(Outcome::Cancelled, LoadText(8161), job.discName());
    else
        NotifyJobEnded(Outcome::Failed, LoadText(8160), job.discName());
}

} // namespace

void ShowBurnJob(BurnJob *job)
{
    // The burned-image callbacks are set again for each job shown.
    UseBurnedImageWindow();
    frmBurning *form = BurningForm();
    // The window is reused between jobs; watch drops the previous job's connections.
    form->watch(job);
    // Held as a QPointer, so the lambdas below skip the list window if it has been destroyed
    // meanwhile.
    QPointer<QWidget> listForm = qobject_cast<QWidget *>(job->listForm());
    // With form as context these connections end if the window is destroyed. The list window gets
    // its wait cursor and a repaint before being disabled; the progress window then opens over it,
    // busy except on the cancel button.
    QObject::connect(job, &BurnJob::progressShown, form, [form, listForm] {
        if (listForm) {
            listForm->setCursor(Qt::WaitCursor);
            listForm->repaint();
            listForm->setEnabled(false);
        }
        form->Open(listForm);
        form->setCursor(Qt::WaitCursor);
        form->CancelButton->setCursor(Qt::ArrowCursor);
    });
    // The list window gets its pointer back before the messages about the write.
    auto told = std::make_shared<bool>(false);
    // told is shared by both lambdas, so notifyBurnEnded runs at most once per job: recorderDone
    // sets it, and finished notifies only while it is still false and progress was shown.
    QObject::connect(job, &BurnJob::recorderDone, form, [listForm, job, told] {
        if (listForm)
            listForm->unsetCursor();
        *told = true;
        notifyBurnEnded(*job);
    });
    // A job whose progress never showed gets no notice and leaves the list window untouched.
    QObject::connect(job, &BurnJob::finished, form, [form, job, listForm, told] {
        if (!*told && job->progressWasShown())
            notifyBurnEnded(*job);
        // The window stays up for the real write that follows a test.
        if (!job->progressWasShown() || job->realBurnRequested())
            return;
        // Hides the progress window, then re-enables, resets the cursor of, repaints and shows the
        // list window.
        form->hide();
        if (listForm) {
            listForm->setEnabled(true);
            listForm->unsetCursor();
            listForm->repaint();
            listForm->show();
        }
    });
}
