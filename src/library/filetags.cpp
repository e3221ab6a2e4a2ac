#include "library/filetags.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <mutex>
#include <taglib/fileref.h>
#include <taglib/infotag.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

namespace {

// One line, no control characters, no longer than the library keeps.
QString tagText(const TagLib::String &text)
{
    QString line = QString::fromUtf8(text.toCString(true));
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return line.simplified().left(MaxTagText);
}

// RIFF INFO texts are mostly in the writer's 8-bit code page, which TagLib
// would read as UTF-8 and drop: UTF-8 only when the bytes are UTF-8, else
// Latin-1.
class InfoTextHandler : public TagLib::RIFF::Info::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        QByteArray bytes(data.data(), int(data.size()));
        if (const qsizetype end = bytes.indexOf('\0'); end >= 0)
            bytes.truncate(end);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
        return TagLib::String(text.toUtf8().constData(), TagLib::String::UTF8);
    }

    TagLib::ByteVector render(const TagLib::String &text) const override { return text.data(TagLib::String::UTF8); }
};

void installInfoTextHandler()
{
    static std::once_flag once;
    static const InfoTextHandler handler;
    std::call_once(once, [] { TagLib::RIFF::Info::Tag::setStringHandler(&handler); });
}

} // namespace

FileTags ReadFileTags(const QString &path)
{
    installInfoTextHandler();
    FileTags tags;
    // Audio properties are not wanted: only the tags are read.
    const TagLib::FileRef file(QFile::encodeName(path).constData(), false);
    if (file.isNull() || !file.tag())
        return tags;
    const TagLib::Tag *tag = file.tag();
    TagLib::PropertyMap properties = file.file()->properties();
    // A WAV's own tag is its ID3v2 one; without it, its RIFF INFO chunk.
    if (auto *wav = dynamic_cast<TagLib::RIFF::WAV::File *>(file.file());
        wav && !wav->hasID3v2Tag() && wav->hasInfoTag()) {
        tag = wav->InfoTag();
        properties = wav->InfoTag()->properties();
    }
    tags.title = tagText(tag->title());
    tags.performer = tagText(tag->artist());
    for (const auto &[name, values] : properties) {
        for (const TagLib::String &value : values)
            tags.fields.append({tagText(name), tagText(value)});
    }
    return tags;
}
