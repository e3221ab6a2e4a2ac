// The program's arguments (NUL-separated in the input) as start-up joins
// and reads them.
#include "fuzzinput.h"

#include "app/startup.h"
#include "core/appstate.h"

#include <vector>

// Builds a NUL-terminated argv from the input with a program name first, then joins and parses it.
// The parsed speed must stay within 1 to 128 and the priority within 0 to 3, and debug mode
// requires the word debug somewhere in the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<QByteArray> arguments = SplitAtNul(data, size);
    arguments.prepend("quillora");
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Reset so that values left by the previous input cannot satisfy the checks.
    appState() = AppState();
    const QString commandLine = CommandLineText(int(arguments.size()), argv.data());
    ParseCommandLine(commandLine);

    const AppState &state = appState();
    FUZZ_CHECK(state.BurnSpeed >= 1 && state.BurnSpeed <= 128);
    FUZZ_CHECK(state.ProcessPriority >= 0 && state.ProcessPriority <= 3);
    FUZZ_CHECK(!state.DebugMode || commandLine.contains(QLatin1String("debug"), Qt::CaseInsensitive));
    return 0;
}
