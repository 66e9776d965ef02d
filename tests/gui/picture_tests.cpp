// Where the window finds its pictures, and a start without them.

#include <wx/bmpbuttn.h>
#include <wx/filename.h>

#include "app/command_ids.h"
#include "app/pictures.h"
#include "window_fixture.h"

class WindowWithoutPictures : public WindowTest {
protected:
    WindowWithoutPictures() { withPictures = false; }
};

TEST_F(WindowWithoutPictures, StartsAndTheArrowsStillWork) {
    openWindow();
    for (int id : {idStage1, idStage2, idStage3}) {
        auto* button = dynamic_cast<wxBitmapButton*>(frame->FindWindow(id));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->GetBitmapLabel().IsOk());
    }
    bool named = false;
    for (const wxString& error : errorLog->errors) named = named || error.Contains("konw.jpg");
    EXPECT_TRUE(named) << "the failed picture load is reported";
    // In the toolkit's own words, from its Polish catalog.
    bool polish = false;
    for (const wxString& error : errorLog->errors) polish = polish || error.Contains(utf8("Nie udało się wczytanie obrazu"));
    EXPECT_TRUE(polish) << shown(errorLog->errors);
    press(idStage1);
    EXPECT_EQ(logAfterStart(), "ZLE OTWARTY\n");
}

TEST(Pictures, WorkingFolderFirstThenTheInstalledCopy) {
    TemporaryFolder folder;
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
    EXPECT_EQ(findPicture("icon1.ico", binary.string()), "./graf/icon1.ico");

    std::filesystem::current_path(start);
}
