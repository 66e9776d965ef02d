// How long the window goes without painting its log while stage 3 runs on
// its thread: the program's window, its log control painted by the window's
// own appendToLog, the stage started by its arrow, a clock at each paint.
// Not a test: it prints the figures (scripts/measure-repaint.sh).
//   repaint_probe GRAPH ORDER DICTIONARY
#include <wx/app.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/command_ids.h"
#include "app/converter_app.h"
#include "app/converter_frame.h"
#include "app/window_logs.h"
#include "stages/window_paths.h"
#include "log/message_log.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Gaps {
    Clock::time_point last;
    double longest = 0;
    std::string longestAfter = "the start";
    std::string lastText = "the start";
    long paints = 0;

    void paintedNow(const std::string& text) {
        const Clock::time_point now = Clock::now();
        const double gap = std::chrono::duration<double>(now - last).count();
        if (gap > longest) {
            longest = gap;
            longestAfter = lastText;
        }
        last = now;
        if (!text.empty() && text != "\n") lastText = text;
        ++paints;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: repaint_probe GRAPH ORDER DICTIONARY\n", stderr);
        return 2;
    }
    if (!allocateWorkBuffers()) return 1;
    wxApp::SetInstance(new ConverterApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    auto* frame = dynamic_cast<ConverterFrame*>(wxTheApp->GetTopWindow());
    if (!frame) return 1;
    for (int round = 0; round < 150; ++round) {
        wxYield();
        wxMilliSleep(20);
    }
    const wxString files[] = {wxString::FromUTF8(argv[1]), wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3])};
    int fieldIndex = 0;
    for (wxWindow* child : frame->GetChildren()) {
        auto* field = dynamic_cast<wxTextCtrl*>(child);
        if (!field || field == messageLog) continue;
        if (fieldIndex >= 1 && fieldIndex <= 3) field->ChangeValue(files[fieldIndex - 1]);
        ++fieldIndex;
    }

    Gaps gaps;
    frame->stageLog().messages = [&](std::string_view text) {
        appendToLog(messageLog, text);
        gaps.paintedNow(std::string(text));
    };
    wxWindow* arrow = frame->FindWindow(idStage3);
    wxCommandEvent click(wxEVT_BUTTON, idStage3);
    click.SetEventObject(arrow);
    const Clock::time_point start = Clock::now();
    gaps.last = start;
    arrow->GetEventHandler()->ProcessEvent(click);
    gaps.paintedNow("");  // the window's own loop paints once the stage is over
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("stage 3 in the window: %.2f s, %ld paints of the log, longest without one: %.3f s (after \"%s\")\n", total,
                gaps.paints - 1, gaps.longest, gaps.longestAfter.c_str());
    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    return 0;
}
