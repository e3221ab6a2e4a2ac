/*
 * Implements RecordingEngine for tests: the recorder list and each recorder's driver family come
 * from families. SelectDevice, SelectDriver, the test-write and finish switches, AbortWrite and
 * EndJob record what they receive in public fields a test can inspect. Track, write and disc calls
 * return zero or false and keep no state.
 */
#pragma once

#include "burning/recordingengine.h"

#include <QList>
#include <QStringList>

// A recording engine with recorders described by the test: each recorder's
// detected driver family is given, nothing is written.
class FakeEngine : public RecordingEngine {
public:
    // Its size is the device count; entry i is what DetectedDriver reports once device i is
    // selected.
    QList<qint16> families; // one per recorder
    qint16 initResult = 0;
    // Stays -1 until SelectDevice is called.
    qint16 selected = -1;
    qint16 driver = 0;
    bool testWrite = false, finish1 = false, finish2 = false;
    // Counts of AbortWrite and EndJob calls.
    int aborts = 0, endJobs = 0;

    qint16 init() override { return initResult; }
    qint16 DeviceCount() const override { return qint16(families.size()); }
    QString DeviceDescription(qint16 i) const override { return QStringLiteral("Recorder %1  ").arg(i); }
    void SelectDevice(qint16 i) override { selected = i; }
    qint16 DetectedDriver() const override
    {
        // With no device selected or an index outside families, family 0 is reported.
        return selected >= 0 && selected < families.size() ? families.at(selected) : qint16(0);
    }
    void SelectDriver(qint16 family) override { driver = family; }
    QString FileVersion(const QString &) const override { return QStringLiteral("fake 1.0"); }
    void ResetJob() override { }
    qint16 DiscNotReady() override { return 0; }
    void setTraceLevel(qint16) override { }
    void setTestWrite(bool on) override { testWrite = on; }
    void setFinishSwitch1(bool on) override { finish1 = on; }
    void setFinishSwitch2(bool on) override { finish2 = on; }
    void SetPriority(qint16) override { }
    void setWriteSpeed(qint16) override { }
    qint16 AddAudioTrack(const QString &, qint16) override { return 0; }
    qint16 WriteTracks() override { return 0; }
    void AbortWrite() override { ++aborts; }
    void EndJob(qint16) override { ++endJobs; }
    void SetImageTarget(const QString &, const QString &) override { }
    void SetDiscTitle(const QString &) override { }
    void SetTrackText(const QString &, const QString &) override { }
    void SetTrackPause(bool) override { }
    qint64 BlankDiscSectors() const override { return 0; }
    void DropOpenDisc() override { }
    bool RenameImage(const QString &) override { return false; }
    bool isWriting() const override { return false; }
};
