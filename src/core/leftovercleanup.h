#pragma once

#include <QString>

// Our writers give a file a hidden temporary name until it is complete:
//   .quillora-XXXXXX.part        the WAV writer, next to its target
//   .quillora-copy-XXXXXX        the file copier, next to its target
//   .quillora-image.bin.XXXXXX   the image recorder's BIN, in the data folder
//   .quillora-image.cue.XXXXXX   the image recorder's CUE sheet, likewise
// and a burn prepares its tracks in a private folder of its own:
//   .quillora-job-XXXXXX/        in the temporary folder, mode 0700
// While a writer works it holds LockTemporaryFile on its temporary (a job on
// its folder), so a clean-up in another copy of the program passes it by. A
// killed run leaves such files behind; these routines remove them. Only
// regular files of this user that match the patterns exactly are touched,
// never a symbolic link; the one folder descended into is a job folder of
// this user, whose files and links (never what a link points to) go with it.

// Takes the writer's lock on a temporary file just created (false when
// another process holds it).
bool LockTemporaryFile(int fd);

// At start: the leftovers of every writer in the data and temporary folders.
// A CUE sheet whose BIN already took its name is put beside it instead, so
// a burn killed between the two renames still leaves a whole image.
void RemoveLeftoverFiles(const QString &dataPath, const QString &tempPath);

// The copier's leftovers in one folder, before the next copy into it.
void RemoveLeftoverCopies(const QString &folder);

// Makes a new job folder in parent and locks it; lock receives the open
// descriptor that holds the lock. "" (errno kept) when parent cannot be
// written.
QString MakeJobFolder(const QString &parent, int &lock);

// Removes a job folder made above: its files and links, then the folder,
// and closes lock. False, with the lock kept for a later try, when something
// in it cannot go.
bool RemoveJobFolder(const QString &path, int lock);
