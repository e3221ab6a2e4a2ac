#pragma once

// Every benchmark prints its figures as Markdown table rows (lines starting
// with "| "), besides its own notes, so scripts/bench gathers all of them
// into one table: figure, ours, reference, ratio, goal, met.

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace bench {

inline QString number(double value, int decimals = 3)
{
    return QString::number(value, 'f', decimals);
}

inline void figureRow(const QString &what, const QString &ours, const QString &reference, const QString &ratio,
                      const QString &goal, bool met)
{
    std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(what), qPrintable(ours), qPrintable(reference),
                qPrintable(ratio), qPrintable(goal), met ? "yes" : "**no**");
    std::fflush(stdout);
}

// Our time beside the reference tool's on the same work; the goal bounds the ratio.
inline void ratioRow(const QString &what, double ours, const QString &referenceName, double reference, double goal,
                     const QString &unit = QStringLiteral("s"))
{
    const double ratio = reference > 0 ? ours / reference : 0;
    figureRow(what, number(ours) + ' ' + unit, referenceName + ' ' + number(reference) + ' ' + unit,
              number(ratio, 2) + QStringLiteral("×"), QStringLiteral("≤ ") + number(goal, 2) + QStringLiteral("×"),
              reference > 0 && ours >= 0 && ratio <= goal);
}

// A figure with a bound of its own (a time, a size, a count).
inline void limitRow(const QString &what, double value, const QString &unit, double limit, int decimals = 1)
{
    figureRow(what, number(value, decimals) + ' ' + unit, QStringLiteral("–"), QStringLiteral("–"),
              QStringLiteral("≤ ") + number(limit, decimals) + ' ' + unit, value <= limit);
}

inline long peakRssKb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The peak resident memory counted again from now on (Linux resets it on
// this write), for a figure of one step of a longer run.
inline void resetPeakRss()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The peak resident memory since the last reset, in MB.
inline double peakRssMbSinceReset()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

inline void peakRssRow(const QString &what, double limitMb)
{
    limitRow(what + QStringLiteral(", peak RSS"), peakRssKb() / 1024.0, QStringLiteral("MB"), limitMb, 0);
}

// The longest gap between the ticks of a 1 ms timer on the UI thread: how
// long a window could not have answered while the work ran.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        connect(&m_tick, &QTimer::timeout, this, [this] { m_longest = qMax(m_longest, m_sinceTick.restart()); });
        m_tick.start(1);
        m_sinceTick.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

} // namespace bench
