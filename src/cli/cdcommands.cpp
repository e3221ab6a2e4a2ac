/*
 * Carries out the cd command's four actions on the library's CD images: list, show, new and add.
 * CdCommand checks the action and the number of words, opens the library, and then either lists
 * all images, creates one from a name, or resolves a name through FindImage and shows or fills
 * that image. Every action writes records through output(), each pairing a JSON object from
 * imageObject with tab-separated text columns. Adding goes through the shared library state: the
 * files become a selected hit collection in state.colHits, AppendToImage takes its tracks from
 * there, and the collection is reset afterwards.
 */
#include "audio/imageappend.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdimagestore.h"
#include "cdimages/imagekeys.h"
#include "cdimages/imagetimes.h"
#include "cli/clitexts.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/lookup.h"
#include "cli/output.h"
#include "cli/records.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/addsoundfile.h"
#include "library/hitcollection.h"
#include "library/librarydates.h"
#include "library/librarystate.h"
#include "library/librarywindowsdb.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// Gives the level mode's name for JSON. Peak, and any value the switch does not name, falls
// through to "peak".
QString levelName(LevelMode level)
{
    switch (level) {
    case LevelMode::Loudness:
        return QStringLiteral("loudness");
    case LevelMode::Album:
        return QStringLiteral("album");
    case LevelMode::Peak:
        break;
    }
    return QStringLiteral("peak");
}

// "Duración total: 12:34 [61:26]", as the CD-full window writes an image's
// total: the time on the disc, pauses included.
QString totalText(qint32 nr)
{
    return ImageTotalText(cdImageService().storedDiscTimeMs(nr));
}

// Builds the JSON record of one image. The track count comes from the caller, so newImage can pass
// 0 without a query. remaining_ms is capacity minus disc time and goes negative once the image
// overruns the disc: a disc time 100000 ms over capacity gives -100000. A missing date becomes
// JSON null, and a present one is trimmed.
QJsonObject imageObject(const CDProfRow &image, qint32 tracks)
{
    const std::optional<QString> date = CDImagesDb::imageDate(image.Nr);
    const CdOptions options = cdImageService().options(image.Nr);
    const qint64 discMs = cdImageService().storedDiscTimeMs(image.Nr);
    return {{QStringLiteral("image"), image.Nr},
            {QStringLiteral("name"), image.Name},
            {QStringLiteral("tracks"), tracks},
            {QStringLiteral("time_ms"), image.Time},
            {QStringLiteral("disc_ms"), discMs},
            {QStringLiteral("remaining_ms"), CDCapacityMs() - discMs},
            {QStringLiteral("track_pause"), options.trackPause},
            {QStringLiteral("level"), levelName(options.level)},
            {QStringLiteral("burned"), image.Burned},
            {QStringLiteral("date"), date ? QJsonValue(date->trimmed()) : QJsonValue()}};
}

qint32 trackCount(qint32 nr)
{
    return qint32(CDImagesDb::trackRefs(nr).size());
}

int listImages()
{
    // The list of images comes from LibraryDb, and each image's details come from CDImagesDb. A
    // row with no matching image is skipped and does not fail the command.
    for (const CDImageRow &row : LibraryDb::cdImages()) {
        const std::optional<CDProfRow> image = CDImagesDb::imageByNr(row.Nr);
        if (!image)
            continue;
        const qint32 tracks = trackCount(row.Nr);
        const std::optional<QString> date = CDImagesDb::imageDate(row.Nr);
        QStringList columns{QString::number(image->Nr), image->Name,
                            QString::number(tracks) + QLatin1Char(' ') + LoadText(5313), totalText(row.Nr)};
        // Only burned images get a fifth column: the burned text and the trimmed date, which is
        // empty when no date is stored.
        if (image->Burned)
            columns << LoadText(4064) + QLatin1Char(' ') + date.value_or(QString()).trimmed();
        output().record(imageObject(*image, tracks), columns.join(QLatin1Char('\t')));
    }
    return ExitOk;
}

int showImage(qint32 nr)
{
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(nr);
    // An unknown number fails here without a message of its own.
    if (!image)
        return ExitFailed;
    output().record(imageObject(*image, trackCount(nr)), image->Name + QLatin1Char('\n') + totalText(nr));
    // After the image's header record, one record is written per track, in the order visitTracks
    // gives.
    CDImagesDb::visitTracks(nr, [](const CDTrackRow &track) {
        QJsonObject object = FileRecord(track.file);
        object.insert(QStringLiteral("position"), track.Position);
        object.insert(QStringLiteral("normalize"), track.Normalize);
        QStringList columns = FileColumns(track.file);
        // The position is zero-padded to two digits: 7 becomes "07", and 12 stays "12".
        columns.prepend(QStringLiteral("%1").arg(track.Position, 2, 10, QLatin1Char('0')));
        if (track.Normalize)
            columns << LoadText(CliTextNormalize);
        output().record(object, columns.join(QLatin1Char('\t')));
    });
    return ExitOk;
}

// The new-image command: the name as the new-image dialog takes it.
int newImage(const QString &name)
{
    // The name is checked in its cleaned form, but the raw name goes to CreateCDImageNamed. A name
    // that cleans to nothing gets a message, and nothing is created.
    if (CleanImageName(name).isEmpty()) {
        output().message(LoadText(CliTextNoName));
        return ExitFailed;
    }
    if (!CreateCDImageNamed(name))
        return ExitFailed;
    // The new image's number is read from cdImageState().currentCD after creation, and the record
    // is then built from the stored row.
    const qint32 nr = CDKeyNumber(cdImageState().currentCD);
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(nr);
    if (!image)
        return ExitFailed;
    output().record(imageObject(*image, 0), LoadText(CliTextImageCreated) + QLatin1Char(' ') + image->Name);
    return ExitOk;
}

// The files as a drop from the desktop would bring them: plain MP3 and WAV
// files, by absolute path. The others are named.
QStringList soundFiles(const QStringList &words, bool &allTaken)
{
    // Each word is made absolute and cleaned, then wrapped as a file URL in a QMimeData, so
    // DroppedSoundFiles filters it exactly as it filters a drop.
    QList<QUrl> urls;
    for (const QString &word : words)
        urls << QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(word).absoluteFilePath()));
    QMimeData data;
    data.setUrls(urls);
    const QStringList files = DroppedSoundFiles(&data);
    // Only the counts are compared: three words that yield three files count as all taken.
    allTaken = files.size() == words.size();
    // Each URL that was not returned gets a message: unknown format if a file exists at that path,
    // missing file otherwise.
    for (const QUrl &url : std::as_const(urls)) {
        const QString path = url.toLocalFile();
        if (files.contains(path))
            continue;
        output().message(QFileInfo(path).isFile() ? UnknownFormatText(path) : MissingFileText(path));
    }
    return files;
}

// Adds the files to image nr as the file list's "add to CD" does with its
// selection; files new to the library enter it first, into category 1.
int addToImage(qint32 nr, const QStringList &words)
{
    bool allTaken = false;
    const QStringList files = soundFiles(words, allTaken);
    auto hits = std::make_shared<HitCollection>();
    LibraryState &state = library();
    // The category is set before AddSoundFile runs and is still 1 when the command returns.
    state.currentCategory = 1;
    for (const QString &path : files) {
        if (!IsInLibrary(path))
            AddSoundFile(path);
        // The row is looked up again by path after a possible add. A file that still has no row is
        // reported and clears allTaken, so the exit status becomes a failure.
        const std::optional<FileRow> row = LibraryWindowsDb::fileByPath(path);
        if (!row) {
            output().message(LoadText(CliTextNotAdded) + path);
            allTaken = false;
            continue;
        }
        // Each hit is marked selected, because AppendToImage is asked for SelectedFileListTracks.
        hits->AddSound(row->Nr, row->Title, row->Path, row->Kategorie, row->Info, row->TypeMP3, row->Interpret,
                       row->Time, row->Size)
            ->setSelected(true);
    }
    // The collection is published in the library state for the append to read, and it is cleared
    // once the append is done.
    state.colHits = hits;
    qint32 added = 0;
    if (hits->CountSounds() > 0) {
        const ImageAppendResult result = AppendToImage(nr, CDComboKey(nr), SelectedFileListTracks);
        added = result.added;
        if (result.refused)
            output().message(TracksRefusedText(), MsgIcon::Information);
        // Going over capacity only warns, showing the image's new total; the tracks stay added and
        // are counted.
        if (result.overCapacity)
            output().message(LoadText(5010) + QLatin1Char('\n') + totalText(nr), MsgIcon::Exclamation);
    }
    state.colHits.reset();
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(nr);
    if (!image)
        return ExitFailed;
    QJsonObject object = imageObject(*image, trackCount(nr));
    object.insert(QStringLiteral("added"), added);
    output().record(object,
                    LoadText(CliTextTracksAdded) + QStringLiteral(" %1\t").arg(added) + image->Name + QLatin1Char('\t')
                        + totalText(nr));
    // Success needs every word taken and every hit appended. With three files, three hits and one
    // track refused, added is 2, and the command fails.
    return allTaken && added == hits->CountSounds() ? ExitOk : ExitFailed;
}

} // namespace

int CdCommand(const Arguments &arguments)
{
    const QStringList &words = arguments.words;
    const QString action = words.value(0);
    // needed counts the action itself: 1 for list, 2 for show and new, and 3 for add (action,
    // image, at least one file).
    const qsizetype needed = action == QLatin1String("list") ? 1 : action == QLatin1String("add") ? 3 : 2;
    // An unknown action is reported before any count check, and no action at all is treated as
    // missing arguments.
    if (action != QLatin1String("list") && action != QLatin1String("show") && action != QLatin1String("new")
        && action != QLatin1String("add"))
        return action.isEmpty() ? MissingArguments(arguments.command)
                                : UsageError(LoadText(CliTextUnknownCommand) + QStringLiteral("cd ") + action);
    if (words.size() < needed)
        return MissingArguments(arguments.command);
    // Only add accepts more words than needed.
    if (action != QLatin1String("add") && words.size() > needed)
        return UsageError(LoadText(CliTextExtraArguments) + words.mid(needed).join(QLatin1Char(' ')));
    // The library is opened only once the arguments pass, so a usage error never opens it.
    if (const int status = OpenLibrary(); status != ExitOk)
        return status;
    if (action == QLatin1String("list"))
        return listImages();
    if (action == QLatin1String("new"))
        return newImage(words.at(1));
    // show and add resolve the name to an image number; new takes the raw name instead.
    const std::optional<qint32> nr = FindImage(words.at(1));
    if (!nr)
        return ExitFailed;
    if (action == QLatin1String("show"))
        return showImage(*nr);
    return addToImage(*nr, words.mid(2));
}
