#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// The folders of one kill run. Everything an operation may change lives
// below root; inputs that are only read (the scanned music, the import and
// burn sources) live in a shared folder made once.
struct CrashFolder {
    QString root;
    QString shared;

    QString home() const { return QDir(root).filePath("home"); }     // application folder
    QString config() const { return QDir(root).filePath("config"); } // settings store
    QString data() const { return QDir(root).filePath("data"); }     // dataPath
    QString temp() const { return QDir(root).filePath("tmp"); }      // tempPath
    QString input() const { return QDir(root).filePath("input"); }   // files an operation may delete
    QString sharedPath(const QString &relative) const { return QDir(shared).filePath(relative); }

    // Points the program's folders (and a runtime folder of its own, so the
    // single-copy guard meets no other test) at root.
    void useAsEnvironment() const
    {
        qputenv("QUILLORA_HOME", home().toUtf8());
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
        qputenv("HOME", QDir(root).filePath("userhome").toUtf8());
        qputenv("TMPDIR", temp().toUtf8());
        qputenv("XDG_RUNTIME_DIR", QDir(root).filePath("runtime").toUtf8());
        qputenv("QUILLORA_AUDIO", "test");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    bool makeFolders() const
    {
        QDir dir(root);
        for (const char *sub : {"home", "config", "userhome", "data", "tmp", "input", "runtime"}) {
            if (!dir.mkpath(sub))
                return false;
        }
        return QFile::setPermissions(dir.filePath("runtime"),
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};
