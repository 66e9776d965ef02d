// The integer command identifiers shared by the menu items, the buttons and
// the event table of the main window.
#pragma once

enum CommandId {
    idQuit = 1,
    idAbout = 5013,
    idDescription = 5014,
    idBrowseText = 5015,
    idBrowseGraph = 5016,
    idBrowseOrder = 5017,
    idBrowseDictionary = 5018,
    idStage1 = 5019,
    idStage2 = 5020,
    idStage3 = 5021,
};
