#pragma once

#include <QString>

// libsndfile 1.2 can spin for many minutes on a small RIFF file whose chunk
// sizes contradict each other (a LIST sub-chunk whose size wraps its 32-bit
// count), and nothing can interrupt it. Every file goes through this walk
// before libsndfile sees it. It passes a RIFF (or RIFX) WAVE file whose
// chunks each lie inside the file, and whose LIST and INFO chunks hold
// sub-chunks that each lie inside their list, read the way libsndfile reads
// them. A data chunk may run past the end of the file: a cut-off download,
// of which libsndfile reads what is there. Reads only the chunk headers and
// the bodies of lists, so it costs a few small reads even for a long file.
bool RiffChunksSound(const QString &path);
// The same on a file open for reading; reads at given offsets, so the
// descriptor's own position stays where it was.
bool RiffChunksSound(int fd);
