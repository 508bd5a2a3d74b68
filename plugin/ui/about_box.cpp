/*
 * Runs the modal About dialog, which shows a bold heading, a version line followed by a
 * description, and an animated logo; its buttons open a help topic, the licence text kept in the
 * plug-in module's folder, or the web page. AboutProc first offers every message to
 * HandleDialogLook and handles only what that leaves. WM_INITDIALOG creates the heading font and
 * keeps its handle in the dialog's DWLP_USER slot, where WM_DESTROY finds it again and deletes it
 * after stopping the logo. Failed shell calls are reported with the two exported message texts.
 */
#include "ui/about_box.h"

#include "foundation/plugin_instance.h"
#include "foundation/plugin_messages.h"
#include "resources/resource_ids.h"
#include "ui/animated_logo.h"
#include "ui/dialog_look.h"
#include "ui/help.h"

#include <shellapi.h>

#include <cstdio>
#include <string>

const char kLicenseFailedMessage[] =
    "There has been an error displaying the requested document. Please ensure that there is an "
    "application installed on your system capable of opening text documents associated with "
    "the file extension .TXT.";
const char kWebPageFailedMessage[] = "There has been an error accessing your web browser.";

namespace
{

// The licence text the installer places beside the plug-in.
const char kLicenseFile[] = "zxfxplg1.txt";
const char kWebPage[] = "http://www.quintrel.example/zentrix1/";
const char kVersionRevision = 'a';
const char kAboutText[] =
    "\r\n\r\nZentrix #1 turns gadget and instrument displays into complete animations: "
    "meters and scopes driven by your sounds, gauges driven by your data, radar screens, "
    "countdowns, electric arcs and more, built frame by frame into a new document.\r\n\r\n"
    "News, updates and more effects are on the maker's web page.";

// Shell calls report success with a value above 32.
bool ShellSucceeded(HINSTANCE result)
{
    // The returned HINSTANCE is only a status code, so it is compared as an integer.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

std::string PluginFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(g_module, path, sizeof path);
    std::string folder = path;
    // find_last_of returns npos when there is no separator, and npos + 1 wraps to 0, which gives
    // an empty folder; with a separator, "C:\dir\plug.dll" gives "C:\dir\", so the trailing
    // separator is kept.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

void ViewLicense(HWND dialog)
{
    const std::string folder = PluginFolder();
    const std::string file = folder + kLicenseFile;
    char program[MAX_PATH] = "";
    // FindExecutable looks up the program registered for the licence file's extension; that
    // program is then started with the file as its argument.
    bool shown = ShellSucceeded(FindExecutableA(file.c_str(), folder.c_str(), program));
    if (shown) {
        // The quotes keep a folder path that contains spaces as a single argument.
        const std::string argument = "\"" + file + "\"";
        shown = ShellSucceeded(ShellExecuteA(dialog, "open", program, argument.c_str(),
                                             folder.c_str(), SW_SHOWMAXIMIZED));
    }
    // Both a missing association and a failed launch end up here.
    if (!shown)
        ShowMessage(dialog, kLicenseFailedMessage);
}

void OpenWebPage(HWND dialog)
{
    if (!ShellSucceeded(ShellExecuteA(dialog, "open", kWebPage, nullptr, nullptr, SW_SHOWNORMAL)))
        ShowMessage(dialog, kWebPageFailedMessage);
}

HFONT HeadingFont(HWND dialog)
{
    return reinterpret_cast<HFONT>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void OnInit(HWND dialog)
{
    HFONT heading = CreateFontA(28, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, "Times New Roman");
    // The heading control only uses the font through WM_SETFONT and does not delete it, so the
    // handle is kept in DWLP_USER for WM_DESTROY to delete.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(heading));
    SendDlgItemMessageA(dialog, IDC_ABOUT_HEADING, WM_SETFONT, reinterpret_cast<WPARAM>(heading),
                        FALSE);
    SetDlgItemTextA(dialog, IDC_ABOUT_HEADING, "Zentrix #1 Plugin");
    char version[64];
    FormatVersionLine(version, sizeof version);
    // The description begins with blank lines, so it appears below the version line in the same
    // text control.
    SetDlgItemTextA(dialog, IDC_ABOUT_TEXT, (std::string(version) + kAboutText).c_str());
    StartLogo(dialog, IDC_ABOUT_LOGO);
    CentreOnScreen(dialog);
}

void OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDOK:
    case IDCANCEL:
        // OK and Cancel both close the box, and the button id becomes DialogBoxParam's result.
        EndDialog(dialog, id);
        break;
    case IDC_HELP_BUTTON:
        ShowHelp(dialog, "ABOUT");
        break;
    case IDC_VIEW_LICENSE:
        ViewLicense(dialog);
        break;
    case IDC_WEB_PAGE:
        OpenWebPage(dialog);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled;
    const INT_PTR answer =
        HandleDialogLook(dialog, message, wParam, lParam, IDC_ABOUT_LOGO, &handled);
    // When HandleDialogLook reports the message as handled, its answer is returned unchanged and
    // the switch below never sees the message.
    if (handled)
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OnInit(dialog);
        return TRUE;
    case WM_COMMAND:
        OnCommand(dialog, LOWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        StopLogo(dialog, IDC_ABOUT_LOGO);
        // The logo's timer is stopped before the font is deleted; returning FALSE leaves the rest
        // of destruction to the dialog manager.
        DeleteObject(HeadingFont(dialog));
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void FormatVersionLine(char *text, size_t size)
{
    // snprintf truncates to size and terminates the text whenever size is above zero; for example,
    // major 1, minor 2 and patch 3 give "Version 1.2a (patch 3)".
    std::snprintf(text, size, "Version %d.%d%c (patch %d)", ZX_VERSION_MAJOR, ZX_VERSION_MINOR,
                  kVersionRevision, ZX_VERSION_PATCH);
}

void RunAboutBox(HWND owner)
{
    // Modal: the call returns only once EndDialog has run, and its result is not used.
    DialogBoxParamA(g_module, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutProc, 0);
}
