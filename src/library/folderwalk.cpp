/*
 * Walks a folder tree for sound files and hands each one, checked, to a WalkSink, on the calling
 * thread. WalkFolder builds a Walker, whose run keeps a stack of folders still to visit. For each
 * folder, list reads every entry through classify, which sorts names into WAV files, other sound
 * files and sub-folders. hand then examines the files in chunks and passes the results to the
 * sink. The sink's stopRequested is asked between folders, entries and files, and any yes ends the
 * walk.
 */
#include "library/folderwalk.h"
#include "core/soundkinds.h"

#include <QFile>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentMap>

#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both paths name the same folder, so bytes can be passed to the system and text to the sink.
struct Folder {
    QByteArray bytes; // ends with "/"
    QString text;     // the same path, decoded
};

struct Candidate {
    QByteArray name;
    QString text;
};

// Filled by one folder's listing and used up before the next folder is read.
struct Listing {
    std::vector<Candidate> wav;
    std::vector<Candidate> mp3;
    std::vector<Folder> folders;
};

using FolderId = std::pair<dev_t, ino_t>;

// For example, 70 files are examined in chunks of 32, 32 and 6.
constexpr size_t ChunkFiles = 32;

class Walker {
public:
    Walker(const WalkRules &rules, WalkSink &sink)
        : m_rules(rules)
        , m_sink(sink)
    {
    }

    // The root is stat-ed with links followed, so a root that is a link to a folder is walked;
    // anything that is not a folder ends the walk with no call to the sink.
    void run(const QString &root)
    {
        // The stored paths are clean: "//" or ".." here would make every
        // file found look new.
        const QString clean = LibraryPath(root);
        // The bytes come from QFile::encodeName, so they are what the system calls take, not the
        // UTF-8 of the text.
        Folder start{QFile::encodeName(clean), clean};
        if (!start.bytes.endsWith('/')) {
            start.bytes.append('/');
            start.text.append(QLatin1Char('/'));
        }
        struct stat info;
        if (::stat(start.bytes.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return;
        // Fixes the file system: classify refuses any sub-folder whose device differs.
        m_device = info.st_dev;
        // The root is marked as seen, so a folder reached again by its device and inode is not
        // walked a second time.
        m_visited.insert({info.st_dev, info.st_ino});
        std::vector<Folder> pending{std::move(start)};
        // The stack is last in, first out, so each folder's sub-folders are finished before its
        // later siblings.
        while (!pending.empty()) {
            if (m_sink.stopRequested())
                return;
            const Folder folder = std::move(pending.back());
            pending.pop_back();
            m_sink.enterFolder(folder.text);
            Listing listing;
            if (!list(folder, listing))
                continue;
            // hand fails only when a stop was asked, so the whole walk ends rather than moving to
            // the next folder.
            if (!hand(folder, listing.wav) || !hand(folder, listing.mp3))
                return;
            // Pushed in reverse so the first listed sub-folder is walked first.
            for (auto it = listing.folders.rbegin(); it != listing.folders.rend(); ++it)
                pending.push_back(std::move(*it));
        }
    }

private:
    // A stateless decoder reports invalid bytes through hasError; the log line percent-encodes the
    // raw name, keeping "/", so it stays readable.
    bool decode(const Folder &folder, const char *name, QString &text)
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(QByteArrayView(name));
        if (!utf8.hasError())
            return true;
        m_sink.skipped(QStringLiteral("ScanFolder: name is not UTF-8, skipped: ") + folder.text
                       + QString::fromLatin1(QByteArray(name).toPercentEncoding("/")));
        return false;
    }

    // Reads the whole folder before anything of it is handed on.
    bool list(const Folder &folder, Listing &listing)
    {
        // Below the start, a folder that became a link meanwhile is not
        // followed (the trailing "/" would make the system follow it).
        const bool start = m_visitedFolders == 0;
        // The first folder opened is the root, so only it may be reached through a link.
        ++m_visitedFolders;
        // Without the trailing "/", O_NOFOLLOW applies to the folder itself, so a folder swapped
        // for a link fails to open and is passed over.
        const QByteArray path = start ? folder.bytes : folder.bytes.chopped(1);
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (start ? 0 : O_NOFOLLOW));
        // A folder that cannot be opened is skipped; run goes on with the rest of the stack.
        if (fd < 0)
            return false;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return false;
        }
        bool complete = true;
        // fdopendir takes over fd, so closedir below closes it.
        while (const dirent *entry = ::readdir(dir)) {
            if (m_sink.stopRequested()) {
                complete = false;
                break;
            }
            classify(folder, fd, *entry, listing);
        }
        ::closedir(dir);
        return complete;
    }

    void classify(const Folder &folder, int fd, const dirent &entry, Listing &listing)
    {
        const char *name = entry.d_name;
        // Skips "." and "..".
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            return;
        const size_t length = ::strlen(name);
        const unsigned char type = entry.d_type;
        const SoundKind kind = SoundKindOf(name, length);
        const bool wav = kind == SoundKind::Wav;
        // Every sound kind other than WAV goes to the mp3 list.
        const bool mp3 = kind != SoundKind::None && !wav;
        struct stat info;
        if ((wav || mp3) && type != DT_DIR) {
            // Follows a link to a file; a FIFO, socket or device is never opened.
            if (::fstatat(fd, name, &info, 0) != 0 || !S_ISREG(info.st_mode))
                return;
            // The size must be strictly larger than the minimum, so a minimum of 0 still passes
            // over empty files.
            const qint64 minimum = wav ? m_rules.minWavBytes : m_rules.minMp3Bytes;
            QString text;
            if (qint64(info.st_size) <= minimum || !decode(folder, name, text))
                return;
            (wav ? listing.wav : listing.mp3).push_back({QByteArray(name, qsizetype(length)), text});
            return;
        }
        // DT_UNKNOWN comes from file systems that do not report types; fstatat then decides.
        if (type != DT_DIR && type != DT_UNKNOWN)
            return;
        // AT_SYMLINK_NOFOLLOW makes a link to a folder report as a link, so it fails S_ISDIR;
        // insert's second is false for a device and inode already seen.
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) || info.st_dev != m_device
            || !m_visited.insert({info.st_dev, info.st_ino}).second)
            return;
        QString text;
        if (!decode(folder, name, text))
            return;
        // The child paths keep the trailing "/" that Folder requires.
        listing.folders.push_back({folder.bytes + name + '/', folder.text + text + QLatin1Char('/')});
    }

    // Reading the playing times is most of the walk's work, so a chunk of
    // files is read on all processors and handed on in listing order.
    bool hand(const Folder &folder, const std::vector<Candidate> &files)
    {
        for (size_t first = 0; first < files.size(); first += ChunkFiles) {
            if (m_sink.stopRequested())
                return false;
            QList<SoundFileCheck> chunk;
            int newFiles = 0;
            for (size_t i = first; i < qMin(files.size(), first + ChunkFiles); ++i) {
                SoundFileCheck check;
                check.path = folder.text + files[i].text;
                // The lookup uses the raw bytes, which match the UTF-8 keys in known only because
                // the name passed decode.
                const bool known = m_rules.known.contains(folder.bytes + files[i].name);
                check.stored = known ? SoundFileCheck::InLibrary : SoundFileCheck::NotInLibrary;
                newFiles += known ? 0 : 1;
                chunk.append(check);
            }
            // checkSoundFile returns a whole new check, so the stored mark is saved and put back.
            // Its flag is true only for files not yet in the library.
            const auto examine = [](SoundFileCheck &check) {
                const SoundFileCheck::Stored stored = check.stored;
                check = checkSoundFile(check.path, stored == SoundFileCheck::NotInLibrary);
                check.stored = stored;
            };
            // Files already stored need no playing time: not worth other threads.
            if (newFiles > 0) {
                // blockingMap returns only when every file of the chunk is examined, and the list
                // keeps its order, so results go out in listing order.
                QtConcurrent::blockingMap(chunk, examine);
            } else {
                for (SoundFileCheck &check : chunk)
                    examine(check);
            }
            // A stop stops even within a chunk: files examined but not yet handed on are dropped.
            for (SoundFileCheck &check : chunk) {
                if (m_sink.stopRequested())
                    return false;
                m_sink.found(std::move(check));
            }
        }
        return true;
    }

    const WalkRules &m_rules;
    WalkSink &m_sink;
    dev_t m_device = 0;
    // Counts opened folders; only its zero value is used, to spot the root.
    qint64 m_visitedFolders = 0;
    std::set<FolderId> m_visited;
};

} // namespace

// The Walker lives only for this call, so each walk starts with an empty visited set.
void WalkFolder(const QString &root, const WalkRules &rules, WalkSink &sink)
{
    Walker(rules, sink).run(root);
}
