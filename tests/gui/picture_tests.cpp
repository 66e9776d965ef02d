// Where the window finds its pictures, and a start without them.

#include <cstring>

#include <wx/bmpbuttn.h>
#include <wx/filename.h>

#include "app/command_ids.h"
#include "app/pictures.h"
#include "window_fixture.h"

// Clears the fixture's flag in the constructor, so it is already set when the test body calls
// openWindow().
class WindowWithoutPictures : public WindowTest {
protected:
    WindowWithoutPictures() { withPictures = false; }
};

TEST_F(WindowWithoutPictures, ShowsTheBuiltInArrowAndAsksNothing) {
    openWindow();
    const wxImage fromFile(sourcePath("graf/konw.jpg").string());
    for (int id : {idStage1, idStage2, idStage3}) {
        auto* button = dynamic_cast<wxBitmapButton*>(frame->FindWindow(id));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetBitmapLabel().IsOk());
        const wxImage shownImage = button->GetBitmapLabel().ConvertToImage();
        // The sizes must agree before the bytes are compared, since memcmp reads three bytes a
        // pixel from both images, with the count taken from the file's size.
        ASSERT_EQ(shownImage.GetSize(), fromFile.GetSize());
        EXPECT_EQ(std::memcmp(shownImage.GetData(), fromFile.GetData(), 3 * fromFile.GetWidth() * fromFile.GetHeight()), 0)
            << "the arrow built in is the one in graf/";
    }
    EXPECT_TRUE(errorLog->errors.empty()) << errorLog->errors.front();
    // The folder has no word list, so the stage stops at opening it. The log line shows that the
    // arrow still works without its pictures.
    press(idStage1);
    EXPECT_EQ(logAfterStart(), "ZLE OTWARTY\n");
}

// Walks through three states in order: no picture anywhere, only the installed copy, and then
// both, where the working folder wins. Each step adds files to the one before, so the order of the
// checks matters.
TEST(Pictures, WorkingFolderFirstThenTheInstalledCopy) {
    TemporaryFolder folder;
    // No program is created at this path. It only tells findPicture where the installed pictures
    // lie relative to the binary.
    const std::filesystem::path binary = folder.file("prefix") / KONWERTER_INSTALL_BINDIR / "konwerter";
    const std::filesystem::path installed = folder.file("prefix") / KONWERTER_INSTALL_PICTURES_DIR;
    std::filesystem::create_directories(binary.parent_path());
    std::filesystem::create_directories(installed);
    std::filesystem::create_directories(folder.file("work"));
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(folder.file("work"));

    EXPECT_EQ(findPicture("konw.jpg", binary.string()), "./graf/konw.jpg") << "neither: the expected place";
    writeText(installed / "konw.jpg", "jpeg");
    EXPECT_EQ(wxFileName(findPicture("konw.jpg", binary.string())).GetFullPath(),
              wxFileName((installed / "konw.jpg").string()).GetFullPath());
    std::filesystem::create_directories(folder.file("work") / "graf");
    writeText(folder.file("work") / "graf" / "konw.jpg", "jpeg");
    EXPECT_EQ(findPicture("konw.jpg", binary.string()), "./graf/konw.jpg");
    // This icon exists in neither place, so the search falls back to the expected path even though
    // the folder graf is there now.
    EXPECT_EQ(findPicture("icon1.ico", binary.string()), "./graf/icon1.ico");

    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(start);
}
