#pragma once
// Message keys and their translation.
// A key is "@$@#" module "@$@#GENERAL@$@#" number "@$@#" English text.
#include <QByteArray>
#include <QString>

// The translation of a key in the local 8-bit encoding; the English text after the last "@$@#" when the
// catalogue has none, and the key itself when it has no "@$@#". The pointer stays valid for the process.
const char* gen__nls_nlst(const char* key);

// Loads a catalogue: UTF-8 lines "module<TAB>number<TAB>translation"; '#' starts a comment line.
// Returns false (and keeps the previous catalogue) when the file cannot be read. An empty path unloads.
bool gen__nls_load_catalogue(const QString& path);

QByteArray gen__nls_make_key(const char* module, int number, const char* englishText);

// The shown text of a message: the translation of its key.
QString gen__nls_message(const char* module, int number, const char* englishText);

int gen__str_strcmp(const char* a, const char* b);
