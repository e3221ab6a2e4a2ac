// The program's clipboard texts: "Kat:" with a category key, "KatFiles:" and
// "CDFiles:" with comma-separated tokens of a type and a row number.
#include "fuzzinput.h"

#include "library/categories.h"
#include "ui/mainwindow/clipboardoffer.h"

// Feeds arbitrary bytes, decoded as UTF-8, to the clipboard parser. Counts must never be negative,
// a link text counts as exactly one link, and any other text without a token prefix counts
// nothing. A token text never counts more than its comma-separated tokens, nor more than the
// tokens that parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // The category key after the four-character prefix must map to a number of 0 or more.
    if (text.startsWith(QLatin1String(KatPrefix)))
        FUZZ_CHECK(CategoryNumber(text.mid(4)) >= 0);

    const ClipboardOffer offer = CountClipboardOffer(text);
    FUZZ_CHECK(offer.ClipMp3 >= 0 && offer.ClipWav >= 0 && offer.ClipLinks >= 0);
    const bool tokenText =
        text.startsWith(QLatin1String(KatFilesPrefix)) || text.startsWith(QLatin1String(CDFilesPrefix));
    if (text.startsWith(QLatin1String(HttpPrefix)))
        FUZZ_CHECK(offer.total() == 1 && offer.ClipLinks == 1);
    else if (!tokenText)
        FUZZ_CHECK(offer.total() == 0);
    else
        FUZZ_CHECK(offer.total() <= text.count(QLatin1Char(',')) + 1);
    if (text.startsWith(QLatin1String(CDFilesPrefix)))
        FUZZ_CHECK(offer.ClipLinks == 0);

    int parsed = 0;
    // Tokens are taken after the first colon; with no colon, indexOf gives -1, so the whole text
    // is split.
    for (const QString &token : text.mid(text.indexOf(QLatin1Char(':')) + 1).split(QLatin1Char(','))) {
        QString type;
        qint32 number = 0;
        if (!ParseClipboardToken(token, type, number))
            continue;
        ++parsed;
        // A parsed token starts with its type, and the number after its first three characters
        // must be positive and equal to the parsed number.
        FUZZ_CHECK(number > 0 && token.startsWith(type) && token.mid(3).toInt() == number);
        FUZZ_CHECK(type == QLatin1String("mp3") || type == QLatin1String("wav") || type == QLatin1String("lnk"));
    }
    if (tokenText)
        FUZZ_CHECK(offer.total() <= parsed);
    return 0;
}
