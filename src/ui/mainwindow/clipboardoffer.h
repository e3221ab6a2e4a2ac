#pragma once

#include <QString>

// What a clipboard text offers to the paste items: the program's own
// exchange texts only, token by token ("mp3", "wav" or "lnk" and digits).
struct ClipboardOffer {
    int ClipMp3 = 0;
    int ClipWav = 0;
    int ClipLinks = 0;
    int total() const { return ClipMp3 + ClipWav + ClipLinks; }
};

ClipboardOffer CountClipboardOffer(const QString &text);

// A token of the exchange texts: a type and a row number of digits only.
bool ParseClipboardToken(const QString &token, QString &type, qint32 &number);

constexpr const char *KatPrefix = "Kat:";
constexpr const char *KatFilesPrefix = "KatFiles:";
constexpr const char *CDFilesPrefix = "CDFiles:";
constexpr const char *HttpPrefix = "http://";
