#pragma once

// The end of the write that completes the CD (the completion handler's
// step for WritingStarted): the closing message, the offer to burn for
// real after a test, and what a failed or cancelled write leaves alone.
// True when the user accepted the real write after a test: the caller
// starts it once its own job has ended.
bool finishWrittenCD(bool ok);
