/*
 * Ends the write that completes a CD: a cancelled or failed write marks nothing, a real write
 * marks the burned image, and a successful test offers the real write. Every outcome except the
 * accepted offer stops the burn logo.
 */
#include "burning/burncompletion.h"

#include "burning/burncd.h"
#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "core/appstate.h"
#include "core/messagebox.h"
#include "core/texts.h"

// A burned current CD asks for its name, then the logo stops.
static void endOfWrite(bool burned)
{
    if (burned)
        markBurnedImage();
    BurnLogoAnimation(false);
}

bool finishWrittenCD(bool ok)
{
    BurnJobState &job = burnJob();
    const bool cancelled = appState().CancelFlag;
    if (cancelled) {
        // A cancelled write saves nothing, whatever the engine reported.
        endOfWrite(false);
        return false;
    }
    if (!ok) {
        MessageBox(LoadText(4022) + QLatin1Char('\n') + job.LastBurnerMessage, MsgButtons::Ok, MsgIcon::None,
                   LoadText(1001));
        endOfWrite(false);
        return false;
    }
    if (!job.BurnTestMode) {
        MessageBox(LoadText(6011), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        endOfWrite(true);
        return false;
    }
    if (MessageBox(LoadText(5323), MsgButtons::YesNo, MsgIcon::Question, LoadText(5324)) != MsgAnswer::Yes) {
        endOfWrite(false);
        return false;
    }
    // The job leaves test mode here, so the caller's next write is the real one; BurnComplete
    // marks this write as done, and the logo keeps running.
    job.BurnTestMode = false;
    job.BurnComplete = true;
    return true;
}
