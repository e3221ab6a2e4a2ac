/*
 * Runs ffmpeg and sox as outside meters and pulls the summary figures out of their printed text.
 * It also drives an AudioJob to completion on a local event loop. run feeds lastNumberAfter, whose
 * ok flag is only ever cleared, so several readings can share one flag.
 */
#include "loudnessreference.h"

#include "audio/audiojob.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>

namespace loudnessreference {

namespace {

QString run(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAll());
}

// The last number after a label, as the tools' summaries end with it.
double lastNumberAfter(const QString &text, const QString &label, bool *ok)
{
    // The label, optional spaces, then a signed decimal or inf: "I: -23.0 LUFS" gives -23.0.
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral("\\s*(-?(?:inf|[0-9.]+))"));
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    QString last;
    while (matches.hasNext())
        last = matches.next().captured(1);
    if (last.isEmpty()) {
        *ok = false;
        return 0;
    }
    // Infinite readings of either sign become -999, a finite number below any real level.
    return last.endsWith(QLatin1String("inf")) ? -999.0 : last.toDouble();
}

} // namespace

R128 ffmpegR128(const QString &path)
{
    R128 result;
    bool ran = false;
    const QString output =
        run(QStringLiteral("ffmpeg"),
            {"-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"}, &ran);
    const qsizetype summary = output.lastIndexOf(QLatin1String("Summary:"));
    if (!ran || summary < 0)
        return result;
    const QString tail = output.mid(summary);
    bool ok = true;
    // The integrated figure is read only up to the threshold line, the true peak from the "True
    // peak" section onward.
    result.integrated = lastNumberAfter(tail.left(tail.indexOf(QLatin1String("Threshold"))), "I:", &ok);
    result.truePeak = lastNumberAfter(tail.mid(tail.indexOf(QLatin1String("True peak"))), "Peak:", &ok);
    result.ok = ok;
    return result;
}

SoxLevels soxStats(const QString &path)
{
    SoxLevels result;
    bool ran = false;
    const QString output = run(QStringLiteral("sox"), {path, "-n", "stats"}, &ran);
    // ok starts as whether sox ran, and either missing label clears it.
    bool ok = ran;
    result.rmsDb = lastNumberAfter(output, "RMS lev dB", &ok);
    result.peakDb = lastNumberAfter(output, "Pk lev dB", &ok);
    result.ok = ok;
    return result;
}

bool soxMake(const QString &path, const QStringList &effects)
{
    bool ok = false;
    // -D turns dithering off and -n gives a null input, so the effects alone make the sound.
    run(QStringLiteral("sox"), QStringList{"-D", "-n", "-r", "44100", "-c", "2", "-b", "16", path} + effects, &ok);
    return ok;
}

bool runToEnd(AudioJob &job)
{
    bool result = false;
    QEventLoop loop;
    // The lambda captures locals by reference; they stay valid because exec returns only after
    // quit.
    QObject::connect(&job, &MediaJob::finished, &loop, [&](bool ok) {
        result = ok;
        loop.quit();
    });
    job.start();
    loop.exec();
    return result;
}

} // namespace loudnessreference
