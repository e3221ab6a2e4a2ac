/*
 * Detects recorders at start-up and keeps the chosen recorder and driver family in the settings.
 * DetermineDriver initialises the engine and lists each device's description in the shared
 * BurnerState. It repairs a remembered choice that no longer fits and lets the first device with a
 * usable family fill an empty one. RecorderChoice applies the dialogs' combo picks to the same
 * settings and the engine. A failed detection shows a message and resets the settings to no
 * recorder.
 */
#include "burning/burnerdetection.h"

#include "burning/burnstate.h"
#include "burning/recordingengine.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"

// Any positive level makes the engine write its trace file; this one is set in CD log mode.
constexpr qint16 CdLogTraceLevel = 120;

BurnerState &burners()
{
    static BurnerState state;
    return state;
}

static bool detectionFailed()
{
    WriteLog(QStringLiteral("!!! mcdBurner.init failed !!!"));
    MessageBox(LoadText(6003), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(1001));
    settings().BrennerIndex = -1;
    settings().TreiberIndex = 0;
    return false;
}

bool DetermineDriver()
{
    burnJob().BurnTestMode = false;
    RecordingEngine *engine = Burner();
    if (!engine)
        return detectionFailed();
    if (appState().CdLogMode)
        engine->setTraceLevel(CdLogTraceLevel);
    // FileVersion ignores the file name here, so each of these lines logs the library's version.
    WriteLog(QStringLiteral("wnaspi32.dll: ") + engine->FileVersion(QStringLiteral("wnaspi32.dll")));
    WriteLog(QStringLiteral("winaspi.dll:  ") + engine->FileVersion(QStringLiteral("winaspi.dll")));
    WriteLog(QStringLiteral("apix.vxd:     ") + engine->FileVersion(QStringLiteral("iosubsys/apix.vxd")));
    if (engine->init() != 0)
        return detectionFailed();

    BurnerState &state = burners();
    // Without BurnerAvailable or with NoBurner the engine is not asked, and the count of 0 ends as
    // a failure below.
    state.BurnerCount = (!state.BurnerAvailable || appState().NoBurner) ? qint16(0) : engine->DeviceCount();
    state.BurnerNames.clear();
    if (state.BurnerCount <= 0) {
        state.BurnerCount = 0;
        return detectionFailed();
    }
    for (qint16 i = 0; i < state.BurnerCount; ++i) {
        state.BurnerNames.append(engine->DeviceDescription(i));
        WriteLog(QStringLiteral("Burner Description %1 : %2").arg(i).arg(state.BurnerNames.last()));
    }

    Settings &s = settings();
    // A remembered recorder outside the list or a family outside 1..99 is dropped: with two
    // devices, BrennerIndex 2 resets both to 0 so the loop below can choose.
    if (s.BrennerIndex < 0 || s.BrennerIndex >= state.BurnerCount || s.TreiberIndex <= 0 || s.TreiberIndex >= 100) {
        s.BrennerIndex = 0;
        s.TreiberIndex = 0;
    }
    for (qint16 i = 0; i < state.BurnerCount; ++i) {
        engine->SelectDevice(i);
        WriteLog(QStringLiteral("frmWizard.Form_Load: DetermineDriver"));
        const qint16 family = engine->DetectedDriver();
        // Only a still-empty choice is filled, and once TreiberIndex is set no later device passes
        // this test, so the first device with a family in 1..99 wins; a valid remembered choice is
        // kept.
        if (family > 0 && family < 100 && s.BrennerIndex <= 0 && s.TreiberIndex == 0) {
            s.BrennerIndex = i;
            s.TreiberIndex = family;
            engine->SelectDriver(family);
        }
    }
    if (s.BrennerIndex < 0 || s.TreiberIndex <= 0)
        return false;
    // Defaults after a successful detection: a test write that leaves the disc open, since
    // WriteTracks finishes the disc only with both switches on.
    engine->setFinishSwitch1(true);
    engine->setFinishSwitch2(false);
    engine->setTestWrite(true);
    return true;
}

qint16 RecorderChoice::recorderChosen(int listIndex, const QString &listText)
{
    Settings &s = settings();
    // Returns the remembered family without touching the engine; with none remembered, it falls
    // through to a real choice.
    if (m_firstRecorder) {
        m_firstRecorder = false;
        WriteLog(QStringLiteral("FirstTime in %1.cmbBrenner_Click; TreiberIndex = %2").arg(m_form).arg(s.TreiberIndex));
        if (s.TreiberIndex > 0)
            return s.TreiberIndex;
    }
    RecordingEngine *engine = Burner();
    s.BrennerIndex = qint16(listIndex);
    if (engine)
        engine->SelectDevice(s.BrennerIndex);
    WriteLog(m_form + QStringLiteral(".cmbBrenner_Click: DetermineDriver"));
    const qint16 family = engine ? engine->DetectedDriver() : qint16(0);
    if (family > 0 && family < 100) {
        s.TreiberIndex = family;
        engine->SelectDriver(family);
        return family;
    }
    WriteLog(QStringLiteral("driver not found for: ") + listText);
    MessageBox(LoadText(4004), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(1001));
    return 0;
}

void RecorderChoice::driverChosen(int listIndex)
{
    Settings &s = settings();
    if (m_firstDriver) {
        m_firstDriver = false;
        WriteLog(QStringLiteral("FirstTime in %1.cmbTreiber_Click; TreiberIndex = %2").arg(m_form).arg(s.TreiberIndex));
        return;
    }
    s.TreiberIndex = qint16(listIndex + 1);
    if (RecordingEngine *engine = Burner())
        engine->SelectDriver(s.TreiberIndex);
    if (m_form == QLatin1String("frmWizard"))
        WriteLog(QStringLiteral("frmWizard.cmbTreiber_Click: set TreiberIndex to %1").arg(s.TreiberIndex));
    else
        WriteLog(m_form + QStringLiteral(".cmbTreiber_Click"));
}

qint16 InitRecordingEngine()
{
    RecordingEngine *engine = Burner();
    return engine ? engine->init() : qint16(-1);
}
