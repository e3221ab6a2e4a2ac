/*
 * Builds a link's collection key from its ID: ID 42 gives "lnk42".
 */
#include "library/hitlink.h"

QString HitLink::GetKey() const
{
    return QStringLiteral("lnk") + QString::number(ID());
}
