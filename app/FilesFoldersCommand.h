#pragma once

class TMainFrame;

// "Your files folders...": the box that lists the folders of the user's own
// files; on OK they are stored in the settings file (every other line kept)
// and the frame has the concordance walk them.
class TFilesFoldersCommand {
public:
    static void run(TMainFrame& frame);
};
