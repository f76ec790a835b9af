#pragma once

class TMainFrame;

// "Change the catalogs directory": asks for the folder of the catalogs until an
// absolute one is given (or the user cancels), stores it with a trailing '/'
// and has the index window list that folder.
class TCatalogsDirectoryCommand {
public:
    static void run(TMainFrame& frame);
};
