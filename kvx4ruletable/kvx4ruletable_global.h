#pragma once
// KVX4RULETABLE_EXPORT marks what the library exports; everything else stays hidden.
#include "kvx4ruletable_export.h"
