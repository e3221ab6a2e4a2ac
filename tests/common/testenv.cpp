/*
 * Gives each test a private temporary tree. The constructor saves the four overridden variables
 * and points them into the tree. It then resets the global app state and settings, installs the
 * media hooks and any window hooks, and answers message boxes by recording them and replying from
 * the queue or with a default. The destructor clears the responder, runs the reset hook and
 * restores the variables.
 */
#include "testenv.h"

#include "audio/mediahooks.h"
#include "core/appstate.h"
#include "core/settings.h"

#include <QDir>

namespace {
// Saved, overridden and restored as one group; the destructor walks this same list.
const char *const OverriddenVariables[] = {"QUILLORA_HOME", "XDG_CONFIG_HOME", "HOME", "TMPDIR"};

struct WindowHooks {
    std::function<void()> install;
    std::function<void()> reset;
};

WindowHooks &windowHooks()
{
    // The static lives inside a function, so hooks set from another file's static initializer
    // exist before any environment reads them.
    static WindowHooks hooks;
    return hooks;
}
} // namespace

void TestEnvironment::setWindowHooks(std::function<void()> install, std::function<void()> reset)
{
    windowHooks() = {std::move(install), std::move(reset)};
}

TestEnvironment::TestEnvironment()
{
    // Only variables that were set before the test are saved; the others are unset again at the
    // end.
    for (const char *name : OverriddenVariables) {
        if (qEnvironmentVariableIsSet(name))
            m_savedEnvironment.insert(name, qgetenv(name));
    }
    const QString base = m_dir.path();
    // The user's home has its music folder, as a desktop makes it.
    for (const char *sub : {"home", "config", "userhome", "userhome/Music", "tmp"})
        QDir(base).mkpath(sub);
    qputenv("QUILLORA_HOME", QDir(base).filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(base).filePath("config").toUtf8());
    qputenv("HOME", QDir(base).filePath("userhome").toUtf8());
    qputenv("TMPDIR", QDir(base).filePath("tmp").toUtf8());
    qputenv("QUILLORA_AUDIO", "test");
    appState() = AppState();
    settings() = Settings();
    InstallMediaHooks();
    if (windowHooks().install)
        windowHooks().install();
    setMessageBoxResponder([this](const MessageBoxCall &call) {
        boxes.append(call);
        if (!answers.isEmpty())
            return answers.dequeue();
        // With no queued answer, yes/no boxes get Yes, retry/cancel boxes get Cancel, and every
        // other box gets Ok.
        switch (call.buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Yes;
        case MsgButtons::RetryCancel:
            return MsgAnswer::Cancel;
        default:
            return MsgAnswer::Ok;
        }
    });
}

TestEnvironment::~TestEnvironment()
{
    setMessageBoxResponder({});
    if (windowHooks().reset)
        windowHooks().reset();
    const QString base = m_dir.path();
    for (const char *name : OverriddenVariables) {
        // Left alone when a newer environment has taken the variable over.
        if (qEnvironmentVariable(name).startsWith(base)) {
            if (m_savedEnvironment.contains(name))
                qputenv(name, m_savedEnvironment.value(name));
            else
                qunsetenv(name);
        }
    }
}

QString TestEnvironment::home() const
{
    return QDir(m_dir.path()).filePath("home");
}

QString TestEnvironment::path(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}
