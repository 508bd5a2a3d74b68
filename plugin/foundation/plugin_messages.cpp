#include "foundation/plugin_messages.h"

#include "foundation/effect_context.h"
#include "foundation/plugin_instance.h"

namespace
{

// The context of the last failure a handler told; every build runs on the dialog's thread.
const EffectContext *g_told = nullptr;

} // namespace

const char *LoadPluginString(UINT id)
{
    static char buffer[256];
    if (LoadStringA(g_module, id, buffer, sizeof buffer) <= 0)
        lstrcpynA(buffer, "String table error - this application may be damaged", sizeof buffer);
    return buffer;
}

void ShowMessage(HWND owner, const char *text)
{
    MessageBoxA(owner, text, "Message", MB_OK);
}

void ShowInputFailure(const EffectContext *context, const char *text)
{
    ShowMessage(context->dialog, text);
    g_told = context;
}

bool TakeToldFailure(const EffectContext *context)
{
    const bool told = context && g_told == context;
    g_told = nullptr;
    return told;
}
