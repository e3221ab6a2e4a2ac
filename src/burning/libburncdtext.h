#pragma once

#include <QString>

namespace burn {
struct burn_session;
struct burn_track;
} // namespace burn

// The CD-TEXT a libburn session carries onto the disc: the disc's name as
// the album title, each track's title and performer, in one Spanish block
// of ISO-8859-1 texts (with the same replacements as the image recorder's
// CUE sheet). Empty track texts are left out.
void SetSessionCdText(burn::burn_session *session, const QString &discTitle);
void SetTrackCdText(burn::burn_track *track, const QString &title, const QString &performer);
