#pragma once

#include <QString>

// Our writers give a file a hidden temporary name until it is complete:
//   .quillora-XXXXXX.part        the WAV writer, next to its target
//   .quillora-copy-XXXXXX        the file copier, next to its target
//   .quillora-image.bin.XXXXXX   the image recorder's BIN, in the data folder
//   .quillora-image.cue.XXXXXX   the image recorder's CUE sheet, likewise
// While a writer works it holds LockTemporaryFile on its temporary, so a
// clean-up in another copy of the program passes the file by. A killed run
// leaves such files behind; these routines remove them. Only regular files
// of this user that match the patterns exactly are touched, never a folder
// or a symbolic link, and no folder is descended into.

// Takes the writer's lock on a temporary file just created (false when
// another process holds it).
bool LockTemporaryFile(int fd);

// At start: the leftovers of every writer in the data and temporary folders.
// A CUE sheet whose BIN already took its name is put beside it instead, so
// a burn killed between the two renames still leaves a whole image.
void RemoveLeftoverFiles(const QString &dataPath, const QString &tempPath);

// The copier's leftovers in one folder, before the next copy into it.
void RemoveLeftoverCopies(const QString &folder);
