/*
 * Keeps the switch that forbids windows and translates between unit names and their codes.
 */
#include "gen_gui.h"

#include <QByteArray>
#include <cstdlib>
#include <strings.h>

namespace {
bool gForcedOff = false;
}

bool gui__x_windows_off()
{
    // The forced switch can only add to the environment: setting it to false does not turn windows
    // on while the variable is "1". Values such as "true" do not count.
    if (gForcedOff)
        return true;
    const char* env = std::getenv("KVX4_X_WINDOWS_OFF");
    return env && QByteArray(env) == "1";
}

void gui__x_windows_set_off(bool off)
{
    gForcedOff = off;
}

int gen__brimel_get_str_units(const char* name)
{
    if (!name)
        return -1;
    struct Entry { const char* name; int code; };
    static const Entry names[] = {
        {"mm", 1}, {"millimetre", 1}, {"millimeter", 1},
        {"mil", 2}, {"mils", 2},
        {"in", 4}, {"inch", 4}, {"inches", 4},
    };
    for (const Entry& e : names)
        if (strcasecmp(name, e.name) == 0)
            return e.code;
    return -1;
}

const char* gen__brimel_get_Units_str(int units)
{
    switch (units) {
    case 1: return "mm";
    case 2: return "mil";
    case 4: return "in";
    default: return "";
    }
}
