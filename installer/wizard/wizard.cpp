/*
 * Runs the installer's wizard as one dialog with eight pages. At start, each page's dialog
 * template is copied control by control into the wizard itself, hidden, and the page keeps the ids
 * of its controls so ShowPage can show one page at a time. WizardProc creates the Wizard state on
 * WM_INITDIALOG and keeps it in the dialog's user data until WM_DESTROY. Next and Previous move
 * one page and call UpdateButtons, which sets the buttons for the new page. On reaching the
 * progress page, UpdateButtons runs the installation in the dialog's own thread. Every progress
 * line is kept for the log and also shown in the progress list box.
 */
#include "wizard.h"

#include "host_detection.h"
#include "install_log.h"
#include "installation.h"
#include "wizard_ids.h"
#include "wizard_painting.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// A progress line for the list, its text in lParam.
constexpr UINT kAddProgressLine = WM_USER + 1;

// Page indexes match the BuildPage calls in Initialise: 0 is the welcome page and 7 the finished
// page.
constexpr int kPageCount = 8;
constexpr int kLicencePage = 3;
constexpr int kSummaryPage = 4;
constexpr int kProgressPage = 5;
constexpr int kUnpackedPage = 6;
constexpr int kLastPage = 7;

const char kWelcomeText[] =
    "Welcome to the Zentrix 1 Plugin by Quintrel.\n\n"
    "Zentrix #1 adds twenty animated gadget displays to your animation editor: LED and needle "
    "VU meters and a spectrum driven by your sounds, radar screens, gauges driven by your "
    "data, countdowns, stopwatches, electric arcs and more, each built frame by frame into a "
    "new document.\n\n"
    "This wizard installs the plugin, its help and three sample files. Click on Next to "
    "begin.";
const char kNoticeText[] =
    "This is a self-extracting Windows archive. It will install your software and create "
    "shortcuts for it. You must have at least 14 megabytes of temporary free hard drive space. "
    "Do not install this software through Add/Remove Programs.\n\n"
    "Make sure you have no other software running during this installation \x97 spyware "
    "blockers, virus scanners, security programs and firewalls may prevent this installer "
    "from functioning correctly.";
const char kHostsText[] =
    "You can install the Zentrix 1 Plugin for any of the following applications. Select the "
    "application you wish to install it for and click on Next\n\n"
    "If you wish to install the plugin for multiple applications, you can run this installer "
    "multiple times.";
const char kLicenceTitle[] =
    "Please read the following license agreement. You must accept its terms to install the "
    "Zentrix 1 Plugin.";
const char kSummaryText[] =
    "The Zentrix 1 Plugin is ready to be installed.\n\n"
    "Your software will be installed in the folder indicated below. You can select an "
    "alternate application to receive this plugin by clicking on Previous.";
const char kSummaryNextText[] = "Click on Next to install the Zentrix 1 Plugin";
const char kProgressText[] = "Please wait while the Zentrix 1 Plugin installs.";
const char kUnpackedText[] =
    "All the files required to install the Zentrix 1 Plugin have been unpacked.\n\n"
    "Please click on Next to complete the last few steps of this installation.";
const char kFinishedText[] =
    "The Zentrix 1 Plugin has been installed.\n\n"
    "You can run the Zentrix 1 Plugin software through the Edit menu of the application you "
    "installed it for.\n\nPlease click on Close to close this installer.";

// The progress list: kept for the log and shown, line by line, in the list box.
class WizardProgress : public ProgressList
{
public:
    explicit WizardProgress(HWND wizard) : wizard_(wizard) {}
    void AddLine(const char *text) override
    {
        ProgressList::AddLine(text);
        // SendMessageA returns only after the dialog has added the line, so text is still valid
        // when it is read; a posted message could outlive the caller's string.
        SendMessageA(wizard_, kAddProgressLine, 0, reinterpret_cast<LPARAM>(text));
    }
    // Message boxes from Tell and Show are owned by the wizard, so they sit in front of it.
    HWND Owner() const override { return wizard_; }

private:
    HWND wizard_;
};

struct Wizard
{
    HINSTANCE instance;
    HWND window;
    // The backdrop window, told through kWizardEnded when the wizard ends.
    HWND mainWindow;
    Installer installer;
    WizardProgress progress;
    HBITMAP sidePicture = nullptr;
    int page = 0;
    // Set once RunInstallation succeeds; from then on UpdateButtons keeps Quit disabled until the
    // last page.
    bool installed = false;
    // Set before the installation starts, so reaching the progress page again cannot start a
    // second run.
    bool installationRan = false;
    // Control ids per page, filled by BuildPage; ShowPage shows exactly these.
    std::vector<int> pageControls[kPageCount];

    Wizard(HINSTANCE instance, HWND mainWindow, const PayloadSeal &seal, HWND window)
        : instance(instance), window(window), mainWindow(mainWindow),
          installer(SystemInstaller(instance, seal)), progress(window)
    {
    }
};

Wizard *WizardOf(HWND window)
{
    // Null before WM_INITDIALOG stores the pointer and after WM_DESTROY clears it, which is why
    // WizardProc checks it.
    return reinterpret_cast<Wizard *>(GetWindowLongPtrA(window, DWLP_USER));
}

HFONT WizardFont(const Wizard &wizard)
{
    return reinterpret_cast<HFONT>(SendMessageA(wizard.window, WM_GETFONT, 0, 0));
}

// INSTALLPATH follows the host page's radio buttons.
MacroContext &Context(Wizard &wizard)
{
    // When neither host radio button is checked, the host is HostChoice::None.
    wizard.installer.context.host =
        IsDlgButtonChecked(wizard.window, IDC_HOST_ANIMORA) == BST_CHECKED ? HostChoice::AnimoraPro3
        : IsDlgButtonChecked(wizard.window, IDC_HOST_FRAMOLT) == BST_CHECKED ? HostChoice::Framolt
                                                                             : HostChoice::None;
    return wizard.installer.context;
}

INT_PTR CALLBACK TemplateProc(HWND, UINT, WPARAM, LPARAM)
{
    // The templates are only read and then destroyed, so every message gets the default handling.
    return FALSE;
}

// Copies the controls of a page template into the wizard, hidden, and records their ids as
// the page's. The template's own font goes with it when it is destroyed; the templates use
// the wizard's face and size, so the copies take the wizard's font.
void BuildPage(Wizard &wizard, int page, int templateId)
{
    const HWND pageTemplate = CreateDialogParamA(wizard.instance, MAKEINTRESOURCEA(templateId),
                                                 wizard.window, TemplateProc, 0);
    if (!pageTemplate)
        return;
    const HFONT font = WizardFont(wizard);
    for (HWND control = GetWindow(pageTemplate, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        char className[64] = "";
        GetClassNameA(control, className, sizeof className);
        // One extra character leaves room for the terminator that GetWindowTextA writes.
        std::string text(GetWindowTextLengthA(control) + 1, '\0');
        GetWindowTextA(control, &text[0], static_cast<int>(text.size()));
        RECT place;
        GetWindowRect(control, &place);
        // GetWindowRect gives screen coordinates; mapping both corners into the wizard's client
        // area places the copy where the control sat in the template.
        MapWindowPoints(nullptr, wizard.window, reinterpret_cast<POINT *>(&place), 2);
        if (lstrcmpiA(className, "ComboBox") == 0)
            place.bottom += 200;
        const int id = GetDlgCtrlID(control);
        const HWND copy = CreateWindowExA(
            static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)), className, text.c_str(),
            static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & ~WS_VISIBLE, place.left,
            place.top, place.right - place.left, place.bottom - place.top, wizard.window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), wizard.instance, nullptr);
        if (copy) {
            SendMessageA(copy, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            // Only controls that were actually created are recorded for the page.
            wizard.pageControls[page].push_back(id);
        }
    }
    DestroyWindow(pageTemplate);
}

void ShowPage(Wizard &wizard, int page)
{
    wizard.page = page;
    // Every child with an id from ID_FIRST_PAGE_CONTROL up is hidden first; children with lower
    // ids are left as they are.
    for (HWND control = GetWindow(wizard.window, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT))
        if (GetDlgCtrlID(control) >= ID_FIRST_PAGE_CONTROL)
            ShowWindow(control, SW_HIDE);
    for (const int id : wizard.pageControls[page])
        ShowWindow(GetDlgItem(wizard.window, id), SW_SHOW);
}

void Enable(const Wizard &wizard, int id, bool enabled)
{
    EnableWindow(GetDlgItem(wizard.window, id), enabled);
}

void WriteLog(Wizard &wizard)
{
    // Context refreshes the host from the radio buttons, so the log goes to the folder of the host
    // selected at this moment.
    WriteInstallLog(InstallFolder(Context(wizard)).c_str(), kProductName, wizard.progress);
}

// Ends the wizard and, through the main window, the program.
void EndWizard(Wizard &wizard)
{
    // EndDialog only marks the modal loop to finish; the notice to the backdrop then ends the
    // program.
    EndDialog(wizard.window, 0);
    SendMessageA(wizard.mainWindow, WM_COMMAND, kWizardEnded, 0);
}

void UpdateButtons(Wizard &wizard);

void Install(Wizard &wizard)
{
    wizard.installationRan = true;
    for (const int id : {IDC_NEXT, IDC_PREVIOUS, IDC_QUIT})
        Enable(wizard, id, false);
    // The installation runs in this thread, so nothing is repainted until it returns; this draws
    // the disabled buttons first.
    UpdateWindow(wizard.window);
    Context(wizard);
    // On failure the log is written and the wizard ends at once; otherwise it moves on to
    // kUnpackedPage.
    if (!RunInstallation(wizard.installer, wizard.progress)) {
        WriteLog(wizard);
        EndWizard(wizard);
        return;
    }
    wizard.installed = true;
    Enable(wizard, IDC_NEXT, true);
    Enable(wizard, IDC_QUIT, true);
    ShowPage(wizard, wizard.page + 1);
    UpdateButtons(wizard);
}

void UpdateButtons(Wizard &wizard)
{
    const int page = wizard.page;
    // On the last page only Quit, now labelled Close, stays usable.
    if (page == kLastPage) {
        SetDlgItemTextA(wizard.window, IDC_QUIT, "Close");
        Enable(wizard, IDC_NEXT, false);
        Enable(wizard, IDC_PREVIOUS, false);
        Enable(wizard, IDC_QUIT, true);
        return;
    }
    if (wizard.installed) {
        Enable(wizard, IDC_QUIT, false);
        // Since page 7 returns above, page is never above kUnpackedPage here, and Previous stays
        // disabled.
        Enable(wizard, IDC_PREVIOUS, page > kUnpackedPage);
        return;
    }
    Enable(wizard, IDC_PREVIOUS, page != 0);
    if (page == kLicencePage) {
        // On the licence page, Next follows the agreement box; clicking the box calls this again
        // through OnCommand.
        Enable(wizard, IDC_NEXT,
               IsDlgButtonChecked(wizard.window, IDC_LICENCE_AGREED) == BST_CHECKED);
    } else if (page == kProgressPage) {
        Enable(wizard, IDC_PREVIOUS, false);
        // Reaching the progress page starts the installation; Install itself moves on to the next
        // page when it succeeds.
        if (!wizard.installationRan)
            Install(wizard);
    } else {
        if (page == kSummaryPage) {
            std::string folder = InstallFolder(Context(wizard));
            if (!folder.empty())
                folder.pop_back();
            SetDlgItemTextA(wizard.window, IDC_PATH_BOX, folder.c_str());
            InvalidateRect(GetDlgItem(wizard.window, IDC_PATH_BOX), nullptr, TRUE);
        }
        Enable(wizard, IDC_NEXT, true);
    }
}

// False when the wizard has ended already.
bool Initialise(Wizard &wizard)
{
    BITMAP picture;
    wizard.sidePicture = LoadBitmapA(wizard.instance, MAKEINTRESOURCEA(IDB_SIDE_PICTURE));
    // The picture control is sized to the bitmap, keeping its position.
    if (wizard.sidePicture && GetObjectA(wizard.sidePicture, sizeof picture, &picture))
        SetWindowPos(GetDlgItem(wizard.window, IDC_SIDE_PICTURE), nullptr, 0, 0, picture.bmWidth,
                     picture.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bool found[2];
    std::string licence;
    // Lines added here come before the progress list exists, so they are kept for the log but
    // never shown in the list box.
    const StartResult start = StartInstaller(wizard.installer, found, &licence, wizard.progress);

    BuildPage(wizard, 0, IDD_PAGE_WELCOME);
    SetDlgItemTextA(wizard.window, IDC_WELCOME_TEXT, kWelcomeText);
    BuildPage(wizard, 1, IDD_PAGE_NOTICE);
    SetDlgItemTextA(wizard.window, IDC_NOTICE_TEXT, kNoticeText);

    BuildPage(wizard, 2, IDD_PAGE_HOSTS);
    // The hosts page offers two hosts, so the template's third button is destroyed.
    DestroyWindow(GetDlgItem(wizard.window, IDC_HOST_THIRD));
    for (int i = 0; i < 2; i++)
        Enable(wizard, kHostProfiles[i].button, found[i]);
    SetDlgItemTextA(wizard.window, IDC_HOSTS_TEXT, kHostsText);
    for (const HostProfile &host : kHostProfiles)
        if (host.choice == PreselectedHost(found))
            CheckDlgButton(wizard.window, host.button, BST_CHECKED);

    BuildPage(wizard, 3, IDD_PAGE_LICENCE);
    SetDlgItemTextA(wizard.window, IDC_LICENCE_TITLE, kLicenceTitle);
    // When the start is not Ready, the log is written and the wizard ends before the later pages
    // are built.
    if (start != StartResult::Ready) {
        WriteLog(wizard);
        EndWizard(wizard);
        return false;
    }
    // A limit of 0 raises the edit control's text limit to the largest it allows.
    SendDlgItemMessageA(wizard.window, IDC_LICENCE_TEXT, EM_LIMITTEXT, 0, 0);
    SetDlgItemTextA(wizard.window, IDC_LICENCE_TEXT, licence.c_str());

    BuildPage(wizard, 4, IDD_PAGE_SUMMARY);
    SetDlgItemTextA(wizard.window, IDC_SUMMARY_TEXT, kSummaryText);
    SetDlgItemTextA(wizard.window, IDC_SUMMARY_NEXT_TEXT, kSummaryNextText);
    BuildPage(wizard, 5, IDD_PAGE_PROGRESS);
    SetDlgItemTextA(wizard.window, IDC_PROGRESS_TEXT, kProgressText);
    BuildPage(wizard, 6, IDD_PAGE_UNPACKED);
    SetDlgItemTextA(wizard.window, IDC_UNPACKED_TEXT, kUnpackedText);
    BuildPage(wizard, 7, IDD_PAGE_FINISHED);
    SetDlgItemTextA(wizard.window, IDC_FINISHED_TEXT, kFinishedText);

    // The focus is set here, which is why WM_INITDIALOG returns FALSE.
    SetFocus(GetDlgItem(wizard.window, IDC_NEXT));
    ShowPage(wizard, 0);
    UpdateButtons(wizard);
    RECT rect;
    GetWindowRect(wizard.window, &rect);
    // Centres the wizard: a 600-pixel wide wizard on a 1920-pixel screen is placed at x = (1920 -
    // 600) / 2 = 660.
    SetWindowPos(wizard.window, nullptr,
                 (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    return true;
}

void AddListLine(Wizard &wizard, const char *text)
{
    const HWND list = GetDlgItem(wizard.window, IDC_PROGRESS_LIST);
    // The list exists only once the progress page is built; lines from before that are not shown.
    if (!list)
        return;
    const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Long lines can be scrolled to.
    const HDC dc = GetDC(list);
    const HGDIOBJ previous = SelectObject(dc, WizardFont(wizard));
    SIZE size;
    if (GetTextExtentPoint32A(dc, text, lstrlenA(text), &size) &&
        size.cx + 8 > SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0))
        SendMessageA(list, LB_SETHORIZONTALEXTENT, size.cx + 8, 0);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    // Scrolls so that the newest line is the top visible one.
    SendMessageA(list, LB_SETTOPINDEX, index, 0);
    // Repaints at once, because the installation keeps this thread from handling paint messages.
    UpdateWindow(list);
}

void OnCommand(Wizard &wizard, int id, int code)
{
    switch (id) {
    case IDC_NEXT:
        // Next and Previous are clamped to pages 0 to kLastPage.
        ShowPage(wizard, std::min(wizard.page + 1, kLastPage));
        UpdateButtons(wizard);
        break;
    case IDC_PREVIOUS:
        ShowPage(wizard, std::max(wizard.page - 1, 0));
        UpdateButtons(wizard);
        break;
    case IDC_LICENCE_AGREED:
        if (code == BN_CLICKED)
            UpdateButtons(wizard);
        break;
    case IDC_QUIT:
        // Closing lines are added only when quitting from the last page; quitting earlier writes
        // the log without them.
        if (wizard.page == kLastPage)
            AddClosingLines(wizard.progress);
        WriteLog(wizard);
        EndWizard(wizard);
        break;
    default:
        break;
    }
}

// Passed through DialogBoxParamA to WM_INITDIALOG; it lives on RunWizard's stack for the whole
// modal call.
struct Start
{
    HINSTANCE instance;
    HWND mainWindow;
    const PayloadSeal *seal;
};

INT_PTR CALLBACK WizardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Wizard *wizard = WizardOf(window);
    switch (message) {
    case WM_INITDIALOG: {
        const Start &start = *reinterpret_cast<const Start *>(lParam);
        // The Wizard lives on the heap from here until WM_DESTROY deletes it.
        wizard = new Wizard(start.instance, start.mainWindow, *start.seal, window);
        SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(wizard));
        Initialise(*wizard);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        // Messages can arrive before WM_INITDIALOG has stored the Wizard, so each handler checks
        // for it.
        if (wizard)
            OnCommand(*wizard, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DRAWITEM:
        if (wizard)
            DrawWizardItem(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam), WizardFont(*wizard),
                           wizard->sidePicture);
        return TRUE;
    case kAddProgressLine:
        if (wizard)
            AddListLine(*wizard, reinterpret_cast<const char *>(lParam));
        return TRUE;
    case WM_DESTROY:
        if (wizard) {
            DeleteObject(wizard->sidePicture);
            delete wizard;
            // The pointer is cleared so that any message after the deletion finds no Wizard.
            SetWindowLongPtrA(window, DWLP_USER, 0);
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void RunWizard(HINSTANCE instance, HWND mainWindow, const PayloadSeal &seal)
{
    Start start = {instance, mainWindow, &seal};
    // DialogBoxParamA returns only when EndWizard has ended the dialog, so start outlives every
    // use of it.
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_WIZARD), mainWindow, WizardProc,
                    reinterpret_cast<LPARAM>(&start));
}
