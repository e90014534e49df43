#pragma once
// Window-system state and unit names.
#include "kvx4gen_export.h"

// True while no window may open: KVX4_X_WINDOWS_OFF=1 in the environment, or switched on by
// gui__x_windows_set_off(true).
KVX4GEN_EXPORT bool gui__x_windows_off();
KVX4GEN_EXPORT void gui__x_windows_set_off(bool off);

// Display units a host announces: 0 imperial, 1 metric (other values are treated as metric).
enum gen_units_enum : int { GEN_UNITS_IMPERIAL = 0, GEN_UNITS_METRIC = 1 };

// Unit names: "mm" (1), "mil" (2), "in" (4), compared ignoring case; -1 for an unknown name.
KVX4GEN_EXPORT int gen__brimel_get_str_units(const char* name);
// The name of a unit code; "" for an unknown code.
KVX4GEN_EXPORT const char* gen__brimel_get_Units_str(int units);
