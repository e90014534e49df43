#pragma once
// Message keys and their translation.
// A key is "@$@#" module "@$@#GENERAL@$@#" number "@$@#" English text.
#include <QByteArray>
#include <QString>

#include "kvx4gen_export.h"

// The translation of a key in the local 8-bit encoding; the English text after the last "@$@#" when the
// catalogue has none, and the key itself when it has no "@$@#". The pointer stays valid for the process.
KVX4GEN_EXPORT const char* gen__nls_nlst(const char* key);

// Loads a catalogue: UTF-8 lines "module<TAB>number<TAB>translation"; '#' starts a comment line.
// Returns false (and keeps the previous catalogue) when the file cannot be read. An empty path unloads.
KVX4GEN_EXPORT bool gen__nls_load_catalogue(const QString& path);

KVX4GEN_EXPORT QByteArray gen__nls_make_key(const char* module, int number, const char* englishText);

// The shown text of a message: the translation of its key.
KVX4GEN_EXPORT QString gen__nls_message(const char* module, int number, const char* englishText);

KVX4GEN_EXPORT int gen__str_strcmp(const char* a, const char* b);
