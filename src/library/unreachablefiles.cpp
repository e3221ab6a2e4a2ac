/*
 * Tells a library file that is out of reach from one that is gone, and warns the user once about
 * it. UnreachablePlaceOf asks a MissingFileCheck built on the volume map of this moment.
 * UnavailableFiles reads the map once and remembers, per folder, whether its volume is unmounted,
 * so a long list pays one lookup per folder.
 */
#include "library/unreachablefiles.h"

#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/librarystate.h"
#include "library/libraryvolumes.h"
#include "library/missingfilecheck.h"

QString UnreachablePlaceOf(const QString &path)
{
    // A file that exists is reachable: the result is empty and no volume map is read.
    if (FileExists(path))
        return QString();
    const VolumeMap volumes = CurrentVolumeMap();
    return QString::fromUtf8(MissingFileCheck(volumes).unreachablePlace(path.toUtf8()));
}

void WarnUnreachableFile(const QString &path, const QString &place)
{
    WriteLog(QStringLiteral("unreachable: ") + path + QStringLiteral(" (") + place + QLatin1Char(')'));
    LibraryState &state = library();
    // Each unreachable file is logged, but the message box is shown only while the flag is clear.
    if (state.MissingFileWarned)
        return;
    state.MissingFileWarned = true;
    MessageBox(LoadText(8020) + place + LoadText(8021) + path + LoadText(8022), MsgButtons::Ok, MsgIcon::Exclamation,
               LoadText(1001));
}

UnavailableFiles::UnavailableFiles()
    : m_volumes(CurrentVolumeMap())
    , m_anyUnmounted(m_volumes.anyUnmounted())
{
}

bool UnavailableFiles::unavailable(const QString &path)
{
    if (!m_anyUnmounted)
        return false;
    const QByteArray bytes = path.toUtf8();
    const QByteArray folder = FolderOfPath(bytes).toByteArray();
    auto known = m_unmountedFolders.constFind(folder);
    // Both answers are cached, so a folder on a mounted volume is not asked again either.
    if (known == m_unmountedFolders.constEnd())
        known = m_unmountedFolders.insert(folder, m_volumes.unmounted(folder));
    // An unmounted folder alone is not enough: a file that can still be read there is shown as
    // available.
    return known.value() && !RegularFileReadable(bytes.constData());
}
