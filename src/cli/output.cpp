/*
 * Writes everything quillora-cli prints through the one Output instance from output(). Results go
 * to stdout. Messages go to stderr, or in JSON mode to stdout as JSON lines. A progress line is
 * redrawn on stderr only when stderr is a terminal. Each write first ends a shown progress line
 * and is flushed at once, so text never lands mid-line after progress. InstallMessageAnswers
 * routes the program's message boxes into message() and answers each with the button that
 * declines.
 */
#include "cli/output.h"

#include <QJsonDocument>
#include <cstdio>
#include <unistd.h>

namespace {

QString iconName(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QStringLiteral("none");
    case MsgIcon::Critical:
        return QStringLiteral("critical");
    case MsgIcon::Question:
        return QStringLiteral("question");
    case MsgIcon::Exclamation:
        return QStringLiteral("exclamation");
    case MsgIcon::Information:
        return QStringLiteral("information");
    }
    // Reached only for a value outside the named enum cases, giving an empty icon name.
    return QString();
}

QByteArray line(const QString &text)
{
    return text.toUtf8() + '\n';
}

// Chooses the declining answer: Cancel whenever the buttons offer it, No for Yes/No, and Ok when
// that is the only button.
MsgAnswer answerThatChangesNothing(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

} // namespace

Output &output()
{
    static Output instance;
    return instance;
}

void Output::record(const QJsonObject &object, const QString &plain)
{
    if (m_json)
        writeOut(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
    else
        writeOut(line(plain));
}

void Output::message(const QString &text, MsgIcon icon)
{
    if (m_json)
        writeOut(QJsonDocument(QJsonObject{{QStringLiteral("message"), text}, {QStringLiteral("icon"), iconName(icon)}})
                     .toJson(QJsonDocument::Compact)
                 + '\n');
    else
        writeErr(line(QStringLiteral("quillora-cli: ") + text));
}

void Output::progress(const QString &label, int percent)
{
    // Checked once per run. When stderr is redirected no progress is drawn at all, so captured
    // output gets no carriage returns or escape codes.
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (!terminal)
        return;
    // The percent is capped at 100 and padded to width 3: label "Scanning" with 7 gives "Scanning
    // 7%". A negative percent shows the label alone.
    const QString text = percent < 0 ? label : label + QStringLiteral(" %1%").arg(qMin(percent, 100), 3);
    // An unchanged line is not redrawn, so frequent progress signals do not flood the terminal.
    if (m_progressShown && text == m_progressLine)
        return;
    m_progressLine = text;
    m_progressShown = true;
    // \r returns to column 0 and ESC[K erases the rest of the line, so a shorter text leaves no
    // tail of a longer one.
    std::fputs(("\r" + text.toUtf8() + "\x1b[K").constData(), stderr);
    std::fflush(stderr);
}

void Output::endProgress()
{
    if (!m_progressShown)
        return;
    m_progressShown = false;
    m_progressLine.clear();
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
}

void Output::writeOut(const QByteArray &bytes)
{
    endProgress();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void Output::writeErr(const QByteArray &bytes)
{
    endProgress();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

ProgressWatch::~ProgressWatch()
{
    // Disconnecting before ending the line keeps a late progress signal from drawing it again.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    output().endProgress();
}

void InstallMessageAnswers()
{
    setMessageBoxResponder([](const MessageBoxCall &call) {
        // A question is answered here, not by the user: its title tells
        // what happened (a test burn's question is titled "Test terminado").
        output().message(call.buttons == MsgButtons::Ok ? call.text : call.title, call.icon);
        return answerThatChangesNothing(call.buttons);
    });
}
