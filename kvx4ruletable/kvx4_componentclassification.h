#pragma once
// Component classification: the classification rule table manager and its permitted options.
#include "cmpclassmanager.h"
#include "cmppermittedoptions.h"
#include "kvx4_ruletable.h"
