#pragma once
// What the fuzz targets share: stopping on a broken oracle, and what a JSON reader's error must say.
#include <QByteArray>
#include <QString>

namespace FuzzOracle {

// Writes "fuzz oracle failed in <target>: <what>" where the sanitizers report, then aborts: libFuzzer
// keeps the input as a crash, a corpus replay fails.
[[noreturn]] void fail(const char* target, const QString& what);

// For JSON that Qt's parser refuses: `error` must name `source` and the parser's place as
// "line L, column C (offset O)". For JSON it takes: `error` must name `source` and say more than that.
void checkJsonError(const char* target, const QByteArray& data, const QString& source, const QString& error);

// The input as UTF-8 text (invalid sequences become U+FFFD, as Qt decodes a file).
QString utf8Text(const uint8_t* data, size_t size);

} // namespace FuzzOracle

// Fails the oracle with `what` (built only on failure) when `condition` does not hold.
#define FUZZ_CHECK(target, condition, what)                                                                          \
    do {                                                                                                             \
        if (!(condition))                                                                                            \
            FuzzOracle::fail(target, QStringLiteral(#condition ": ") + (what));                                      \
    } while (false)
