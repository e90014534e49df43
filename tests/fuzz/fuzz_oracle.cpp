/*
 * Ends the process with a readable message when a fuzz check fails, and holds a JSON reader's
 * error text against the place that Qt's own parser reports for the same bytes.
 */
#include "fuzz_oracle.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cstdio>
#include <cstdlib>

// Present in every sanitizer runtime; prints on the sanitizers' report stream, which libFuzzer keeps
// open when it closes the target's stderr.
extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));

namespace FuzzOracle {

void fail(const char* target, const QString& what)
{
    const QByteArray text = QStringLiteral("fuzz oracle failed in %1: %2").arg(QLatin1String(target), what).toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
    // The weak symbol is null when no sanitizer runtime is linked in, so it is tested before the
    // call.
    if (__sanitizer_report_error_summary)
        __sanitizer_report_error_summary(text.constData());
    std::abort();
}

void checkJsonError(const char* target, const QByteArray& data, const QString& source, const QString& error)
{
    // The 2 is the length of the colon and space after the source name, so at least one more
    // character must follow them.
    FUZZ_CHECK(target, error.startsWith(source + QLatin1String(": ")) && error.size() > source.size() + 2,
               QStringLiteral("the error does not name the file and the problem: \"%1\"").arg(error));
    QJsonParseError parseError;
    QJsonDocument::fromJson(data, &parseError);
    if (parseError.error == QJsonParseError::NoError)
        return;
    int line = 1;
    int column = 1;
    for (int i = 0; i < parseError.offset && i < data.size(); ++i) {
        if (data.at(i) == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(data.at(i)) & 0xC0) != 0x80) {
            ++column;
        }
    }
    const QString place = QStringLiteral("line %1, column %2 (offset %3)").arg(line).arg(column).arg(parseError.offset);
    FUZZ_CHECK(target, error.contains(place),
               QStringLiteral("a syntax error must name %1: \"%2\"").arg(place, error));
}

QString utf8Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
}

} // namespace FuzzOracle
