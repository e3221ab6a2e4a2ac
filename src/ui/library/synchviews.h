#pragma once

class QProgressBar;

// The library check with its progress bar (may be null): waits a second (the
// start-up window stays up), then shows the progress of SynchLibrary.
void SynchDatabase(QProgressBar *progress);

// Makes the file list and the CD pane reload whenever the library has looked
// up a missing file. Once is enough; later calls do nothing.
void FollowMissingFiles();
