#pragma once

// The library check's progress bar and the views' reload after a missing
// file. SynchDatabase(QProgressBar *), declared in core/pendingsteps.h, is
// defined here.

// Makes the file list and the CD pane reload whenever the library has looked
// up a missing file. Once is enough; later calls do nothing.
void FollowMissingFiles();
