#include "burning/libburncdtext.h"

#include <QtTest>
#include <cstdlib>
#include <libburn/libburn.h>

using namespace burn;

// The CD-TEXT a recorder would write, without a recorder: libburn builds
// the lead-in packs from the session and reads them back as an input sheet.
class tst_LibburnCdText : public QObject {
    Q_OBJECT

private:
    struct Track {
        QString title;
        QString performer;
    };

    // The input sheet libburn reads out of the packs of such a session.
    // The character code of the packs goes to charCode.
    static QString sheetOf(const QString &discTitle, const QList<Track> &tracks, int &charCode)
    {
        burn_session *session = burn_session_create();
        SetSessionCdText(session, discTitle);
        for (const Track &text : tracks) {
            burn_track *track = burn_track_create();
            burn_track_define_data(track, 0, 300 * 2352, 1, BURN_AUDIO);
            SetTrackCdText(track, text.title, text.performer);
            burn_session_add_track(session, track, BURN_POS_END);
            burn_track_free(track);
        }
        unsigned char *packs = nullptr;
        int count = 0;
        QString sheet;
        if (burn_cdtext_from_session(session, &packs, &count, 0) > 0 && count > 0) {
            char *text = nullptr;
            if (burn_make_input_sheet_v07t(packs, count, 1, int(tracks.size()), &text, &charCode, 0) > 0)
                sheet = QString::fromLatin1(text);
            std::free(text);
        }
        std::free(packs);
        burn_session_free(session);
        return sheet;
    }

    // The sheet's value of a field ("Album Title", "Track 01 Title", ...).
    static QString field(const QString &sheet, const QString &name)
    {
        for (const QString &line : sheet.split(QLatin1Char('\n'))) {
            const int equals = int(line.indexOf(QLatin1Char('=')));
            if (equals > 0 && line.left(equals).trimmed() == name)
                return line.mid(equals + 1).trimmed();
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(burn_initialize() == 1); }
    void cleanupTestCase() { burn_finish(); }

    void discAndTracks()
    {
        int charCode = -1;
        const QString sheet = sheetOf(QStringLiteral("Verano Ñandú"),
                                      {{QStringLiteral("Canción \"uno\""), QStringLiteral("Peña")},
                                       {QStringLiteral("Dos 中文"), QString()},
                                       {QString(), QStringLiteral("Solo intérprete")}},
                                      charCode);
        QVERIFY2(!sheet.isEmpty(), "no CD-TEXT packs");
        QCOMPARE(charCode, 0); // ISO-8859-1
        QCOMPARE(field(sheet, QStringLiteral("Album Title")), QStringLiteral("Verano Ñandú"));
        QCOMPARE(field(sheet, QStringLiteral("Track 01 Title")), QStringLiteral("Canción 'uno'"));
        QCOMPARE(field(sheet, QStringLiteral("Track 01 Artist")), QStringLiteral("Peña"));
        QCOMPARE(field(sheet, QStringLiteral("Track 02 Title")), QStringLiteral("Dos ??"));
        QCOMPARE(field(sheet, QStringLiteral("Track 03 Artist")), QStringLiteral("Solo intérprete"));
        QCOMPARE(field(sheet, QStringLiteral("Language Code")), QStringLiteral("Spanish"));
    }

    // Titles and performers of the tracks reach the packs even when the
    // disc has no name.
    void tracksWithoutDiscTitle()
    {
        int charCode = -1;
        const QString sheet = sheetOf(
            QString(), {{QStringLiteral("Uno"), QStringLiteral("Ana")}, {QStringLiteral("Dos"), QString()}}, charCode);
        QCOMPARE(field(sheet, QStringLiteral("Track 01 Title")), QStringLiteral("Uno"));
        QCOMPARE(field(sheet, QStringLiteral("Track 01 Artist")), QStringLiteral("Ana"));
        QCOMPARE(field(sheet, QStringLiteral("Track 02 Title")), QStringLiteral("Dos"));
    }
};

QTEST_GUILESS_MAIN(tst_LibburnCdText)
#include "tst_libburncdtext.moc"
