/*
 * Turns typed text into stored image names and creates images through the service, so the CD combo
 * selects a newly created image the next time it is filled.
 */
#include "cdimages/cdimagestore.h"

#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/texts.h"

QString CleanImageName(const QString &text)
{
    return SanitizeName(text).trimmed().left(ImageNameLength);
}

std::optional<qint32> CreateCDImageNamed(const QString &name)
{
    const CdImageService::Created created = cdImageService().createImage(CleanImageName(name));
    // Only a taken name gets a message; an empty name or a failed store returns nullopt without
    // one.
    if (created.result == CdImageService::NameResult::Taken)
        MessageBox(LoadText(5365));
    if (created.result != CdImageService::NameResult::Done)
        return std::nullopt;
    // Uses the tree-style key that the combo matches when it fills, so Nr 12 becomes "CD:12".
    cdImageState().currentCD = QStringLiteral("CD:") + QString::number(created.nr);
    return created.nr;
}
