#pragma once

#include <QString>

class QWidget;

// The help page (F1): shown in a help window over the owner; a missing page
// shows an empty window.
void ShowHelpWindow(QWidget *owner, const QString &path);
