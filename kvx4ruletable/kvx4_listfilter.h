#pragma once
// The picture-button list filter of the rule tables.
#include "listfilterforfilterabletable.h"
