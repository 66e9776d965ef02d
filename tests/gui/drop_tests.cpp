// Files dropped on the four fields, as the toolkit hands a drop to a field's
// drop target, and the tooltips that name the arrows' stages.

#include <wx/dnd.h>
#include <wx/textctrl.h>

#include <cstring>

#include "app/command_ids.h"
#include "stages/window_paths.h"
#include "window_fixture.h"

namespace {

// The texts the four fields start with, in field order; the drop test uses them as its expectation
// for fields not yet dropped on.
const char* const initialTexts[] = {"slowa-win.txt", "slowa.nsk", "slowa.sas", "slownik.slo"};

// Calls the field's drop target directly, with no mouse involved, and returns its answer. A field
// without a file target records a failure and gives false, so the test goes on without using a
// null pointer.
bool drop(wxTextCtrl* field, const wxArrayString& files) {
    auto* target = dynamic_cast<wxFileDropTarget*>(field->GetDropTarget());
    EXPECT_NE(target, nullptr) << "a field without a file drop target";
    return target && target->OnDropFiles(5, 5, files);
}

}  // namespace

// The expectations build up over the rounds: after the drop on field 1, fields 0 and 1 hold
// dropped paths while 2 and 3 still show their starting texts.
TEST_F(WindowTest, AFileDroppedOnAFieldPutsItsPathThereAndChangesNothingElse) {
    openWindow();
    std::strcpy(pathText, "before");
    const wxString log = messageLog->GetValue();
    std::vector<std::string> expected(std::begin(initialTexts), std::end(initialTexts));
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE("field " + std::to_string(index));
        const wxString path = utf8((folder.path() / ("źródło " + std::to_string(index) + ".txt")).string());
        // Makes sure the Polish letters survived the conversion; otherwise the checks below would
        // compare a damaged path with itself and pass.
        ASSERT_TRUE(path.Contains(utf8("źródło")));
        wxArrayString files;
        files.Add(path);
        files.Add("/tmp/second.txt");  // of several, the first
        EXPECT_TRUE(drop(field(index), files));
        expected[index] = shown(path);
        for (int other = 0; other < 4; ++other) EXPECT_EQ(shown(field(other)->GetValue()), expected[other]) << other;
        // The refusal must also leave the path from the drop just before, as the next line checks.
        EXPECT_FALSE(drop(field(index), wxArrayString())) << "an empty drop is refused";
        EXPECT_EQ(field(index)->GetValue(), path);
    }
    EXPECT_EQ(messageLog->GetValue(), log);
    EXPECT_STREQ(pathText, "before") << "a drop copies no field into a path buffer";
    EXPECT_TRUE(errorLog->errors.empty()) << shown(errorLog->errors);
}

// Only the first field is replaced, so the graph still goes to slowa.nsk in the working folder.
// The list's name has a space in it, which must reach the path buffer unchanged.
TEST_F(WindowTest, AListDroppedOnTheFirstFieldIsTheOneTheFirstArrowReads) {
    writeText(folder.file("moja lista.txt"), "kot\nkotek\n");
    openWindow();
    wxArrayString files;
    files.Add(utf8((folder.path() / "moja lista.txt").string()));
    ASSERT_TRUE(drop(field(0), files));
    press(idStage1);
    EXPECT_STREQ(pathText, (folder.path() / "moja lista.txt").c_str());
    EXPECT_TRUE(fileExists(folder.file("slowa.nsk")));
    EXPECT_NE(shown(logAfterStart()).find("kotek"), std::string::npos) << shown(logAfterStart());
}

TEST_F(WindowTest, EachArrowNamesItsStageInATooltip) {
    openWindow();
    const std::pair<int, const char*> tips[] = {
        {idStage1, "słowa → .nsk"}, {idStage2, ".nsk → .sas"}, {idStage3, ".nsk + .sas → .slo"}};
    for (auto [id, tip] : tips) EXPECT_EQ(shown(frame->FindWindow(id)->GetToolTipText()), tip) << id;
    for (int index = 0; index < 4; ++index) EXPECT_EQ(field(index)->GetToolTip(), nullptr) << "the fields keep no tooltip";
}
