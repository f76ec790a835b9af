#include "resources/ProgramResources.h"

// The pictures, written by icons/draw.py.
#include "icons/bmp_1100.xpm"
#include "icons/bmp_1901.xpm"
#include "icons/ico_catalog.xpm"
#include "icons/ico_catidx.xpm"
#include "icons/ico_details.xpm"
#include "icons/ico_morlevix.xpm"

namespace {

// Edit fields of the detail panel: shown, selectable and copyable, never
// changed by the user.
constexpr DWORD RIBBON_FIELD = 0x0880 | WS_BORDER | WS_TABSTOP;
constexpr DWORD RIBBON_KEYWORDS = 0x08c4 | WS_BORDER | WS_TABSTOP;

}  // namespace

const ResourceTable& programResources()
{
    // Start-up splash and About box. No caption bar: the thin border and the
    // system menu frame the picture, the two text lines and the OK button.
    static const DialogTemplate statusDialog{
        "STATUSDIALOG", 59, 23, 154, 116, WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT,
        "bordlg", 10, "Arial", "",
        {
            {"BorBtn", "Quorvane Catalog", 100, 51, 2, 50, 50, BBS_BITMAP},
            {"STATIC", "Quorvane Catalog viewer\nReads catalogs, never edits them", 200,
             6, 59, 141, 24, SS_CENTER | WS_GROUP},
            {"BorShade", "", 102, 3, 53, 147, 37, BSS_RGROUP},
            {"BorBtn", "Button", 1, 61, 94, 32, 20, WS_TABSTOP},
            {"BorShade", "", 101, 0, 92, 154, 2, BSS_HDIP},
        }};

    // The progress box of a catalog window; the catalog writes the running
    // entry count into 8019.
    static const DialogTemplate buildIndexDialog{
        "DLG_BLDINDEX", 90, 75, 127, 39, 0x90800040, "BorDlg", 8, "helv", "",
        {
            {"STATIC", "", 8019, 8, 19, 111, 8, SS_LEFT},
            {"STATIC", "Building index.. One moment", -1, 6, 4, 117, 8, SS_CENTER},
            {"BorShade", "", 1012, 1, 3, 125, 33, BSS_RGROUP},
            {"BorShade", "", 1013, 5, 15, 117, 16, BSS_RGROUP},
        }};

    // The field panel at the top of a detail window.
    static const DialogTemplate ribbonDialog{
        "RIBBON", 9, 25, 245, 68, 0x54800040, "BorDlg", 8, "Helv", "",
        {
            {"STATIC", "Owner", -1, 5, 6, 46, 8, SS_LEFT},
            {"STATIC", "Filename", -1, 5, 20, 44, 8, SS_LEFT},
            {"STATIC", "Date uploaded", -1, 5, 35, 49, 8, SS_LEFT},
            {"STATIC", "Total bytes", -1, 127, 6, 44, 8, SS_LEFT},
            {"EDIT", "", 8014, 54, 4, 60, 12, RIBBON_FIELD},
            {"EDIT", "", 8017, 54, 18, 60, 12, RIBBON_FIELD},
            {"EDIT", "", 8012, 54, 33, 60, 12, RIBBON_FIELD},
            {"EDIT", "", 8018, 176, 4, 60, 12, RIBBON_FIELD},
            {"BorShade", "", -1, 4, 1, 116, 60, BSS_RGROUP},
            {"STATIC", "Keywords", -1, 127, 35, 32, 8, SS_LEFT},
            {"STATIC", "Downld count", -1, 127, 20, 46, 8, SS_LEFT},
            {"EDIT", "", 8016, 176, 33, 60, 13, RIBBON_KEYWORDS},
            {"EDIT", "", 8015, 176, 18, 60, 12, RIBBON_FIELD},
            {"BorShade", "", 65534, 126, 1, 116, 60, BSS_RGROUP},
        }};

    // The message dialog; its caption and text are set when it is set up.
    static const DialogTemplate errorDialog{
        "DLG_ERROR", 74, 67, 201, 87, 0x80c000c0, "BorDlg", 8, "Helv", "",
        {
            {"BorBtn", "Button", 1, 82, 58, 36, 24, WS_TABSTOP},
            {"STATIC", "", 9011, 39, 12, 156, 31, SS_LEFT},
            {"BorShade", "", 101, 2, 6, 196, 42, BSS_RGROUP},
            {"BorBtn", "", 901, 5, 7, 23, 31, BBS_BITMAP},
        }};

    // The folders of the user's own files; the list (8041) is made by the
    // dialog itself at 7, 18, 186, 80.
    static const DialogTemplate filesFoldersDialog{
        "DLG_FILESFOLDERS", 30, 30, 260, 152, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
        nullptr, 8, "Helv", "Your files folders",
        {
            {"STATIC", "Folders that hold your own files (their subfolders too):", -1, 7, 6, 246, 10, SS_LEFT},
            {"BUTTON", "&Browse...", 8044, 200, 18, 52, 14, WS_TABSTOP},
            {"BUTTON", "&Remove", 8045, 200, 36, 52, 14, WS_TABSTOP},
            {"STATIC", "Folder path to add:", -1, 7, 104, 186, 10, SS_LEFT},
            {"EDIT", "", 8042, 7, 115, 186, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
            {"BUTTON", "&Add", 8043, 200, 114, 52, 14, WS_TABSTOP},
            {"BUTTON", "&OK", 1, 146, 133, 50, 14, WS_TABSTOP},
            {"BUTTON", "&Cancel", 2, 202, 133, 50, 14, WS_TABSTOP},
        }};

    static const MenuTemplate mainMenu{
        "MAIN_MENU",
        {
            {"&Program", 0, MF_POPUP, {{"E&xit Program", 8001, 0, {}}}},
            {"&Catalogs", 0, MF_POPUP,
             {
                 {"C&hange the catalogs directory", 8008, 0, {}},
                 {"&Find in all catalogs...\tCtrl+F", 8010, 0, {}},
                 {"Your files f&olders...", 8011, 0, {}},
                 {"&Your files\tCtrl+Shift+F", 8020, 0, {}},
             }},
            {"&Window", 0, MF_POPUP,
             {
                 {"&Tile", 24336, 0, {}},
                 {"&Cascade", 24337, 0, {}},
                 {"&Arrange Icons", 24335, 0, {}},
             }},
            {"&Help", 0, MF_POPUP | MF_HELP,
             {
                 {"&Index\tF1", 901, 0, {}},
                 {"&Keyboard", 902, 0, {}},
                 {"&Commands", 903, 0, {}},
                 {"&Procedures", 904, 0, {}},
                 {"&Using help", 905, 0, {}},
                 {"", 0, MF_SEPARATOR, {}},
                 {"&About...", 999, 0, {}},
             }},
        }};

    // Keys that work in every window of the program; help also in dialogs.
    static const AcceleratorTemplate mainAccelerators{
        "MAIN_ACCEL",
        {
            {VK_F1, FVIRTKEY, 901, true},
            {'F', FVIRTKEY | FCONTROL, 8010},
            {'F', FVIRTKEY | FCONTROL | FSHIFT, 8020},
        }};

    static const ResourceTable table{
        {&statusDialog, &buildIndexDialog, &ribbonDialog, &errorDialog, &filesFoldersDialog},
        {&mainMenu},
        {
            {"ICO_MORLEVIX", ico_morlevix},
            {"ICO_CATIDX", ico_catidx},
            {"ICO_CATALOG", ico_catalog},
            {"ICO_DETAILS", ico_details},
        },
        {{"#1100", bmp_1100}, {"#1901", bmp_1901}},
        {&mainAccelerators},
    };
    return table;
}

void registerProgramResources()
{
    static const bool registered = (RegisterResources(&programResources()), true);
    (void)registered;
}
