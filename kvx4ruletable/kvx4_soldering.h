#pragma once
// Soldering rules: the soldering rule table manager and its permitted options.
#include "kvx4_ruletable.h"
#include "solderingmanager.h"
#include "solderingpermittedoptions.h"
