#include "burning/burncompletion.h"

#include "burning/burncd.h"
#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "platform/messagebox.h"

#include <QWidget>

static void normalPointer()
{
    if (QWidget *form = burnJob().BurnListForm)
        form->unsetCursor();
}

void finishWrittenCD(bool ok)
{
    BurnJobState &job = burnJob();
    const bool cancelled = appState().CancelFlag;
    if (cancelled) {
        // A cancelled write saves nothing, whatever the engine reported.
        normalPointer();
        return;
    }
    if (!ok) {
        MessageBox(LoadText(4022) + QLatin1Char('\n') + job.LastBurnerMessage, MsgButtons::Ok, MsgIcon::None,
                   LoadText(1001));
        normalPointer();
        return;
    }
    if (!job.BurnTestMode) {
        MessageBox(LoadText(6011), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        normalPointer();
        markBurnedImage();
        return;
    }
    if (MessageBox(LoadText(5323), MsgButtons::YesNo, MsgIcon::Question, LoadText(5324)) != MsgAnswer::Yes) {
        normalPointer();
        return;
    }
    job.BurnTestMode = false;
    job.BurnComplete = true;
    restartBurnJob();
}
