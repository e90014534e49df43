#pragma once
// DPRS rule tables: the manager of the seven DPRS rule types.
#include "dprstablemanager.h"
#include "kvx4_ruletable.h"
