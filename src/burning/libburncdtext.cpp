#include "burning/libburncdtext.h"

#include "burning/cdaudio.h"

#include <QByteArray>
#include <libburn/libburn.h>

using namespace burn;

namespace {

constexpr int CdTextSpanish = 0x0a;
constexpr int TitlePack = 0x80;
constexpr int PerformerPack = 0x81;

// libburn takes the text with its terminating zero.
unsigned char *packText(QByteArray &text)
{
    return reinterpret_cast<unsigned char *>(text.data());
}

void setTrackText(burn_track *track, int packType, const QString &text)
{
    QByteArray field = cdTextField(text);
    if (!field.isEmpty())
        burn_track_set_cdtext(track, 0, packType, nullptr, packText(field), int(field.size()) + 1, 0);
}

} // namespace

void SetSessionCdText(burn_session *session, const QString &discTitle)
{
    int charCodes[8] = {0, 0, 0, 0, 0, 0, 0, 0}; // ISO-8859-1
    int copyrights[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int languages[8] = {CdTextSpanish, 0, 0, 0, 0, 0, 0, 0};
    burn_session_set_cdtext_par(session, charCodes, copyrights, languages, 0);
    // libburn makes the packs of a type only when the disc has a text of
    // that type: without a disc title or performer (an empty one will do),
    // the tracks' titles or performers would never reach the disc.
    QByteArray album = cdTextField(discTitle);
    QByteArray noPerformer;
    burn_session_set_cdtext(session, 0, TitlePack, nullptr, packText(album), int(album.size()) + 1, 0);
    burn_session_set_cdtext(session, 0, PerformerPack, nullptr, packText(noPerformer), 1, 0);
}

void SetTrackCdText(burn_track *track, const QString &title, const QString &performer)
{
    setTrackText(track, TitlePack, title);
    setTrackText(track, PerformerPack, performer);
}
