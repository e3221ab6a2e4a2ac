// The 250 ms main timer: keeps buttons and menu items in step with the state
// and cleans up temporary files every ninth tick.
#include "ui/mainwindow/mainwindow.h"

#include "audio/playback.h"
#include "burning/burnerdetection.h"
#include "burning/burnstate.h"
#include "core/texts.h"
#include "library/playbackhooks.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/mainwindow/playercontrols.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int TicksPerCleanUp = 8;

// The tick's clean-up tries each file once: RemoveFile's wait would let
// events run inside the tick. Files that stay are tried again next time.
void deleteTempFilesOnce()
{
    BurnJobState &job = burnJob();
    if (job.BurnInProgress)
        return;
    const QStringList files = job.TempFiles;
    for (const QString &file : files) {
        if (!QFileInfo::exists(file) || QFile::remove(file))
            dropTempFile(file);
    }
}

// Clears TimerBusy however the tick ends.
struct BusyGuard {
    bool &busy;
    int &depth;
    BusyGuard(bool &b, int &d)
        : busy(b)
        , depth(d)
    {
        busy = true;
        ++depth;
    }
    ~BusyGuard()
    {
        --depth;
        busy = depth > 0;
    }
};

} // namespace

void frmMain::MainTimer_Timer()
{
    // Ticks never nest: a tick that finds one running leaves it alone.
    if (m_tickDepth > 0)
        return;
    BusyGuard guard(TimerBusy, m_tickDepth);
    if (++TickCount > TicksPerCleanUp) {
        TickCount = 0;
        deleteTempFilesOnce();
    }
    UpdateCDButtons();
    UpdatePlayControls();
    PrepareEditMenu();
}

void frmMain::WaitTimer()
{
    // Inside a tick's own call chain the tick cannot end while we wait.
    if (m_tickDepth > 0)
        return;
    while (TimerBusy)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void frmMain::UpdateCDButtons()
{
    const bool recorders = burners().BurnerCount > 0;
    const bool canBurn = IsPlayComplete() && lstBrenner->rowCount() > 0 && recorders;
    Menus.mnuCDBrenn->setEnabled(SetButtonState(8, canBurn ? ButtonNormal : ButtonDisabled));

    if (recorders) {
        const int set = Menus.mnuTestMode->isChecked() ? 1 : 0;
        const QPixmap picture = TopIcons[size_t(set)].ListImage(11);
        if (m_buttonPicture[10] != picture.cacheKey()) {
            m_buttonPicture[10] = picture.cacheKey();
            Btn[10]->setIcon(QIcon(picture));
        }
        Btn[10]->setEnabled(true);
        Btn[10]->setChecked(Menus.mnuTestMode->isChecked());
        Menus.mnuTestMode->setEnabled(true);
    } else {
        Menus.mnuTestMode->setEnabled(SetButtonState(10, ButtonDisabled));
    }

    const bool currentCD = cmbCDs->currentIndex() < 0 || cmbCDs->currentText() == LoadText(2026);
    Menus.mnuCDPloesch->setEnabled(SetButtonState(7, currentCD ? ButtonDisabled : ButtonNormal));
}
