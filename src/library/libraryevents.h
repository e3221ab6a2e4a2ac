#pragma once

#include <QObject>

// What the library tells the windows; they reload their views from it and
// are never called by the library code. UI thread only.
class LibraryEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // A missing file was looked up; removed: it left the library with its
    // CD image tracks. The file list and the CD pane reload either way.
    void missingFileChecked(bool removed);
};

// The one instance.
LibraryEvents &libraryEvents();
