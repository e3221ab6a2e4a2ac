// The CD's tracks brought to level together, as a burn prepares its marked
// tracks: the given CD-format WAVs are leveled with "loudness" and with
// "album", and the results are measured again by tools independent of
// libebur128: ffmpeg's own EBU R128 meter (its ebur128 filter, one decimal)
// for loudness and true peak, sox stats (two decimals) for levels.
//
// After "loudness" the tracks whose true peak let them reach the CD's target
// must lie within 1 LU of each other, and the others must stop at -1 dBTP;
// after "album" every difference in level between two tracks must be the
// same as before within 0.1 dB, and the loudest peak must be -1 dBFS.
//
//   bench_level_modes TRACK.wav...     (needs ffmpeg and sox on the PATH)
#include "audio/leveljobs.h"
#include "figures.h"
#include "loudnessreference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

using namespace loudnessreference;

namespace {

// Whether the track's true peak kept it from the CD's target.
bool heldByPeak(const TrackLevel &level, const LevelPlan &plan, int track)
{
    // The applied gain in dB is 20·log10 of the plan's linear gain; a track counts as held when
    // that falls more than 0.01 dB short of what it needed (target minus its loudness). Example:
    // target -14, loudness -20 needs +6 dB; a gain of 1.5 gives about +3.52 dB, 2.48 short, so
    // held. A track with no loudness is never held here.
    return level.hasLoudness() && 20 * std::log10(plan.gains.at(track)) < plan.target - level.loudness - 0.01;
}

void printReport(const LevelJob &job, qsizetype tracks)
{
    // The report is asked for tracks numbered from 1, one number per source, in source order.
    QList<int> numbers;
    for (int n = 1; n <= tracks; ++n)
        numbers << n;
    for (const QString &line : job.report(numbers))
        std::printf("%s\n", qPrintable(line));
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Targets are named loudness1.wav, loudness2.wav… in the scratch folder, one per source in the
// same order, so results().at(n) pairs with sources.at(n).
void loudnessRows(const QStringList &sources, const QString &folder)
{
    QStringList targets;
    for (int n = 0; n < sources.size(); ++n)
        targets << folder + QStringLiteral("/loudness%1.wav").arg(n + 1);
    LevelJob job(LevelMode::Loudness, sources, targets);
    QElapsedTimer timer;
    timer.start();
    const bool ok = runToEnd(job);
    const double ours = seconds(timer);
    // On failure a spread of 99 LU is still reported against the 1.0 LU limit, so the failure
    // shows as a row instead of vanishing.
    if (!ok) {
        std::printf("loudness: the job failed\n");
        bench::limitRow("\"loudness\": spread of the tracks' loudness", 99, "LU", 1.0);
        return;
    }
    printReport(job, sources.size());
    // The reference time is ffmpeg only measuring the untouched sources, set against our measuring
    // and writing.
    timer.restart();
    QList<R128> before;
    for (const QString &source : sources)
        before << ffmpegR128(source);
    const double reference = seconds(timer);
    bench::ratioRow(QStringLiteral("\"loudness\": measuring and writing %1 tracks").arg(sources.size()), ours,
                    "ffmpeg ebur128 measuring them", reference, 1.0);

    // The extremes start beyond any real level so the first counted track replaces them; worstPeak
    // starting at -99 is replaced by any measured peak.
    double lowest = 1e9, highest = -1e9, lowestBefore = 1e9, highestBefore = -1e9, worstPeak = -99;
    int held = 0;
    for (int n = 0; n < sources.size(); ++n) {
        const R128 after = ffmpegR128(job.results().at(n));
        const TrackLevel &level = job.levels().at(n);
        const QString name = QFileInfo(sources.at(n)).fileName();
        std::printf("%-28s before %6.1f LUFS %5.1f dBTP   after %6.1f LUFS %5.1f dBTP (ffmpeg)%s\n", qPrintable(name),
                    before.at(n).integrated, before.at(n).truePeak, after.integrated, after.truePeak,
                    heldByPeak(level, job.plan(), n) ? "  held by its peak" : "");
        // The true peak is taken over every track, held or not, since held tracks must also stop
        // at -1 dBTP.
        worstPeak = qMax(worstPeak, after.truePeak);
        // Held tracks and tracks without a loudness stay out of the spread and the per-track
        // check, and are counted for the row's label.
        if (heldByPeak(level, job.plan(), n) || !level.hasLoudness()) {
            ++held;
            continue;
        }
        lowest = qMin(lowest, after.integrated);
        highest = qMax(highest, after.integrated);
        lowestBefore = qMin(lowestBefore, before.at(n).integrated);
        highestBefore = qMax(highestBefore, before.at(n).integrated);
        // Expected level is our measured loudness plus the applied gain in dB: -20 LUFS with a
        // gain of 2.0 gives -20 + 6.02 = -13.98 LUFS, and ffmpeg's one-decimal figure must lie
        // within 0.15 LU of it.
        const double expected = level.loudness + 20 * std::log10(job.plan().gains.at(n));
        bench::figureRow("\"loudness\": " + name + " after, ours / ffmpeg", bench::number(expected, 2) + " LUFS",
                         "ffmpeg " + bench::number(after.integrated, 1) + " LUFS",
                         bench::number(after.integrated - expected, 2) + " LU", QStringLiteral("within 0.15 LU"),
                         std::abs(after.integrated - expected) <= 0.15);
    }
    // If no track was counted, highest stays below lowest and the spread is reported as 0.
    const double spread = highest >= lowest ? highest - lowest : 0;
    // The ratio is spread after over spread before, 0 when the tracks were already equal before or
    // none were counted.
    bench::figureRow(QStringLiteral("\"loudness\": spread of the %1 tracks their peaks let reach %2 LUFS")
                         .arg(sources.size() - held)
                         .arg(bench::number(job.plan().target, 1)),
                     bench::number(spread, 1) + " LU",
                     "before " + bench::number(highestBefore - lowestBefore, 1) + " LU",
                     bench::number(highestBefore > lowestBefore ? spread / (highestBefore - lowestBefore) : 0, 2)
                         + QStringLiteral("×"),
                     QStringLiteral("≤ 1.0 LU"), spread <= 1.0);
    bench::limitRow("\"loudness\": highest true peak after (ffmpeg)", worstPeak, "dBTP", -1.0);
}

void albumRows(const QStringList &sources, const QString &folder)
{
    QStringList targets;
    for (int n = 0; n < sources.size(); ++n)
        targets << folder + QStringLiteral("/album%1.wav").arg(n + 1);
    LevelJob job(LevelMode::Album, sources, targets);
    if (!runToEnd(job)) {
        std::printf("album: the job failed\n");
        // As with loudness, a failed job still yields a failing row, 99 dB against 0.1 dB.
        bench::limitRow("\"album\": largest change of a level difference", 99, "dB", 0.1, 2);
        return;
    }
    printReport(job, sources.size());
    QList<SoxLevels> before, after;
    for (int n = 0; n < sources.size(); ++n) {
        before << soxStats(sources.at(n));
        after << soxStats(job.results().at(n));
    }
    double worstChange = 0, widestBefore = 0, widestAfter = 0, loudestPeak = -99;
    // Every unordered pair is visited once (m above n). was and is are the RMS difference before
    // and after; e.g. -18 and -12 dB before give 6.00, -13.10 and -7.05 after give 6.05, a change
    // of 0.05 dB.
    for (int n = 0; n < sources.size(); ++n) {
        loudestPeak = qMax(loudestPeak, after.at(n).peakDb);
        for (int m = n + 1; m < sources.size(); ++m) {
            const double was = before.at(m).rmsDb - before.at(n).rmsDb;
            const double is = after.at(m).rmsDb - after.at(n).rmsDb;
            worstChange = qMax(worstChange, std::abs(is - was));
            // The pair with the widest difference before is kept, with its difference after, for
            // the ratio row.
            if (std::abs(was) > std::abs(widestBefore)) {
                widestBefore = was;
                widestAfter = is;
            }
        }
    }
    // In this mode the plan's target is printed as the album gain.
    std::printf("album gain %+.2f dB; sox RMS levels before/after:", job.plan().target);
    for (int n = 0; n < sources.size(); ++n)
        std::printf(" %.2f/%.2f", before.at(n).rmsDb, after.at(n).rmsDb);
    std::printf("\n");
    // The ratio is 0 when the widest difference before is zero, that is when all tracks had the
    // same RMS level.
    bench::figureRow("\"album\": widest level difference between two tracks, after / before (sox stats)",
                     bench::number(widestAfter, 2) + " dB", "sox " + bench::number(widestBefore, 2) + " dB",
                     bench::number(widestBefore != 0 ? widestAfter / widestBefore : 0, 3) + QStringLiteral("×"),
                     QStringLiteral("change ≤ 0.10 dB"), std::abs(widestAfter - widestBefore) <= 0.1);
    bench::limitRow("\"album\": largest change of any level difference (sox stats)", worstChange, "dB", 0.1, 2);
    // The loudest peak over all results must land on -1 dBFS within sox's two-decimal precision.
    bench::figureRow("\"album\": loudest peak after (sox stats)", bench::number(loudestPeak, 2) + " dBFS",
                     QStringLiteral("–"), QStringLiteral("–"), QStringLiteral("-1.00 ± 0.01 dBFS"),
                     std::abs(loudestPeak + 1.0) <= 0.01);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList sources = app.arguments().mid(1);
    QTemporaryDir work;
    // At least two tracks are required, since both modes compare tracks with each other.
    if (sources.size() < 2 || !work.isValid()) {
        std::fprintf(stderr, "usage: bench_level_modes TRACK.wav TRACK.wav...\n");
        return 2;
    }
    // Both modes write into the same temporary folder under different names; it is removed when
    // work goes out of scope.
    loudnessRows(sources, work.path());
    albumRows(sources, work.path());
    bench::peakRssRow("leveling", 150);
    return 0;
}
