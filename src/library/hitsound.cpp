#include "library/hitsound.h"

#include "core/debuglog.h"
#include "core/timeroutines.h"
#include "library/itemkeys.h"
#include "library/librarydb.h"
#include "library/listicons.h"
#include "library/playbackhooks.h"
#include "library/sizetext.h"
#include "mainwindow/frmmain.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {

// The list the now-playing mark goes to: the play list while its window is
// visible, else the pane that last had the focus (the file list at first).
QTreeWidget *targetPane()
{
    frmMain *main = MainWindow();
    QTreeWidget *playList = VisiblePlayList();
    if (!main)
        return playList;
    if (playList)
        main->ActivePane = playList;
    else if (!main->ActivePane)
        main->ActivePane = main->lstFiles;
    return main->ActivePane;
}

} // namespace

QString TwoDigits(qint32 value)
{
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(value)), 2, 10, QLatin1Char('0'));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

std::shared_ptr<HitSound> HitSound::clone() const
{
    auto copy = std::make_shared<HitSound>();
    static_cast<LibraryEntry &>(*copy) = *this;
    copy->SetCategory(GetCategory());
    copy->m_checked = m_checked;
    copy->m_typeMP3 = m_typeMP3;
    copy->m_interpret = m_interpret;
    copy->m_time = m_time;
    copy->m_size = m_size;
    copy->m_position = m_position;
    return copy;
}

QString HitSound::GetPosString() const
{
    return TwoDigits(m_position);
}

QString HitSound::GetTimeString() const
{
    return MsToTimeString(m_time);
}

QString HitSound::GetFileSizeString() const
{
    return MegabytesText(m_size);
}

bool HitSound::Play()
{
    // The wait below runs every other handler; one of them may drop the last
    // collection holding this sound.
    const auto keepAlive = weak_from_this().lock();
    if (path().isEmpty() || !IsPlayComplete()) {
        log(" - Play ERROR ***");
        m_playing = false;
        return false;
    }
    log(" - Play ***");
    m_playing = true;
    UpdateListIcon(QStringLiteral("aktTrack"));
    sndPlay(path(), GetListItem());
    while (m_playing && !IsPlayComplete())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_playing = false;
    return true;
}

bool HitSound::StopPlaying(bool DontWait)
{
    if (!m_playing) {
        log(" - StopPlaying WAS NOT PLAYING ***");
        return true;
    }
    log(" - StopPlaying ***");
    m_playing = false;
    UpdateListIcon(QString());
    sndStop(DontWait);
    return true;
}

QString HitSound::GetKey() const
{
    return QStringLiteral("s") + TwoDigits(m_position) + QString::number(ID());
}

void HitSound::setInterpret(const QString &value)
{
    m_interpret = fieldText(value);
}

void HitSound::UpdateListIcon(const QString &icon)
{
    QTreeWidget *pane = targetPane();
    log(" - UpdateListIcon ***");
    if (!pane)
        return;
    const QString key = GetKey();
    const QString image = !icon.isEmpty() ? icon : m_typeMP3 ? QStringLiteral("mp3") : QStringLiteral("wav");
    for (int i = 0, n = pane->topLevelItemCount(); i < n; ++i) {
        QTreeWidgetItem *item = pane->topLevelItem(i);
        if (ItemKey(item) == key)
            SetItemImage(item, image);
    }
}

QTreeWidgetItem *HitSound::GetListItem()
{
    QTreeWidget *pane = targetPane();
    log(" - GetListItem ***");
    if (!pane)
        return nullptr;
    const QString key = GetKey();
    for (int i = pane->topLevelItemCount() - 1; i >= 0; --i) {
        if (ItemKey(pane->topLevelItem(i)) == key)
            return pane->topLevelItem(i);
    }
    return nullptr;
}

void HitSound::log(const char *action) const
{
    WriteLog(QStringLiteral("*** HitSound [") + GetKey() + QStringLiteral("] ") + Title() + QLatin1String(action));
}
