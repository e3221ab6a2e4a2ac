#pragma once

#include <QString>

// The private folder in tempPath where the tracks of a burn are prepared:
// made fresh for each job, so a prepared file never meets the user's files
// or another track's, and removed with everything in it once the job's
// files go. A killed job's folder goes at the next start.

// The open folder, made on first use; "" when tempPath cannot be written.
QString PreparationFolder();

// Closes the open folder for new files: the next preparation makes a new
// one, and this one goes with RemoveFinishedPreparationFolders.
void FinishPreparationFolder();

// Removes the finished folders; one that cannot go yet stays for a later call.
void RemoveFinishedPreparationFolders();
