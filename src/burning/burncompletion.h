#pragma once

// The end of the write that completes the CD (the completion handler's
// step for WritingStarted): the closing message, the offer to burn for
// real after a test, and what a failed or cancelled write leaves alone.
void finishWrittenCD(bool ok);
