// The installer: a window covering the screen with a plain gradient, and the wizard on it;
// or, from the command line, the same installation without windows, or its removal.
#include "command_line.h"
#include "payload.h"
#include "payload_seal.h"
#include "silent_install.h"
#include "uninstallation.h"
#include "wizard.h"
#include "wizard_ids.h"
#include "wizard_painting.h"

#include <string>

namespace
{

const char kClassName[] = "QUINTRELINSTALLER";
const char kTitle[] = "Install the Zentrix 1 Plugin by Quintrel";

// Window procedure of the full-screen backdrop: it paints its own background and ends the program
// once the wizard reports that it has ended.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillVerticalGradient(reinterpret_cast<HDC>(wParam), client,
                             GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        // Returning nonzero tells Windows the background has been erased, so no default erase
        // paints over the gradient.
        return 1;
    }
    case WM_COMMAND:
        // The wizard sends kWizardEnded as it ends. The close and the quit are posted so that
        // WinMain's message loop handles them after the modal wizard has returned.
        if (LOWORD(wParam) == kWizardEnded) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            PostQuitMessage(0);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    // The command line chooses the face: the wizard when it is empty, else the silent run or
    // the removal.
    const CommandLine command = ParseCommandLine(commandLine);
    if (!command.understood)
        return RefuseCommandLine(command, commandLine);
    if (command.uninstall || command.silent) {
        // Without windows, the Installer is built here directly. The command's host is used only
        // by the silent install.
        Installer installer = SystemInstaller(instance, kPayloadSeal);
        return command.uninstall ? UninstallCommand(installer, command.silent)
                                 : SilentInstall(installer, command.host);
    }

    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_INSTALLER));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    // Without a registered class no window can be made, so the failure is shown in an ownerless
    // message box and the program exits with 1.
    if (!RegisterClassA(&windowClass)) {
        const std::string text = std::string("There has been an internal error: this installer "
                                             "could not be registered. Please contact Quintrel "
                                             "at ") +
                                 kMakerAddress + " for assistance.";
        MessageBoxA(nullptr, text.c_str(), "Message", MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    // A caption with a system menu but no sizing border. The size is that of the whole primary
    // screen.
    const HWND window = CreateWindowExA(0, kClassName, kTitle, WS_CAPTION | WS_SYSMENU, 0, 0,
                                        GetSystemMetrics(SM_CXSCREEN),
                                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                        instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    // RunWizard is modal and returns only once the wizard has ended; the loop below then handles
    // what the wizard's end posted.
    RunWizard(instance, window, kPayloadSeal);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    UnregisterClassA(kClassName, instance);
    // After WM_QUIT, wParam holds the 0 that PostQuitMessage was given, and that becomes the exit
    // code.
    return static_cast<int>(message.wParam);
}
