#pragma once

#include <QString>

class QWidget;

// The help page is compiled in, under the name of text 7003.
QString HelpFilePath();

// The help page (F1) at a resource path: shown in a help window over the
// owner; a missing page shows an empty window.
void ShowHelpWindow(QWidget *owner, const QString &path);
