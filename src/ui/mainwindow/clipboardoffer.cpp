/*
 * Turns clipboard text into counts for the paste items. A text starting with the http prefix
 * counts as one link. A text starting with the KatFiles or CDFiles prefix is split at commas, and
 * each token that ParseClipboardToken accepts is counted by its type. Any other text offers
 * nothing.
 */
#include "ui/mainwindow/clipboardoffer.h"

#include <QList>
#include <QStringView>

bool ParseClipboardToken(const QString &token, QString &type, qint32 &number)
{
    // Three type letters plus one to ten digits: "lnk12" gives type "lnk" and number 12, while
    // "mp3" alone or "wav0" fail.
    if (token.size() < 4 || token.size() > 13)
        return false;
    type = token.left(3);
    if (type != QLatin1String("mp3") && type != QLatin1String("wav") && type != QLatin1String("lnk"))
        return false;
    for (qsizetype i = 3; i < token.size(); ++i) {
        if (token.at(i) < QLatin1Char('0') || token.at(i) > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // The digit loop already rejects signs and spaces, so toInt fails only on values beyond
    // qint32, and zero is refused.
    number = token.mid(3).toInt(&ok);
    return ok && number > 0;
}

ClipboardOffer CountClipboardOffer(const QString &text)
{
    ClipboardOffer offer;
    const bool katFiles = text.startsWith(QLatin1String(KatFilesPrefix));
    const bool cdFiles = text.startsWith(QLatin1String(CDFilesPrefix));
    if (text.startsWith(QLatin1String(HttpPrefix))) {
        offer.ClipLinks = 1;
        return offer;
    }
    if (!katFiles && !cdFiles)
        return offer;
    // Skips 9 or 8 characters, the lengths of "KatFiles:" and "CDFiles:", so rest starts at the
    // first token. Malformed tokens are skipped rather than ending the count, and "lnk" tokens
    // count only in KatFiles texts.
    const QString rest = text.mid(katFiles ? 9 : 8);
    QString type;
    qint32 number = 0;
    for (QStringView token : QStringView(rest).split(QLatin1Char(','))) {
        if (!ParseClipboardToken(token.toString(), type, number))
            continue;
        if (type == QLatin1String("mp3"))
            ++offer.ClipMp3;
        else if (type == QLatin1String("wav"))
            ++offer.ClipWav;
        else if (katFiles)
            ++offer.ClipLinks;
    }
    return offer;
}
