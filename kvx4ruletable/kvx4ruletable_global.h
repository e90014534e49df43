#pragma once
#include <QtGlobal>

#if defined(KVX4RULETABLE_LIBRARY)
#define KVX4RULETABLE_EXPORT Q_DECL_EXPORT
#else
#define KVX4RULETABLE_EXPORT Q_DECL_IMPORT
#endif
