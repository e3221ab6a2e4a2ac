#pragma once

#include <QString>
#include <QtGlobal>

// The image number of a combo key "Nr:n" or a tree key "CD:n"; 0 when the
// key carries no number.
qint32 CDKeyNumber(const QString &key);
// The CD combo's key of image nr.
QString CDComboKey(qint32 nr);
