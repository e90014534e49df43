// The rule-set reader on any bytes. A set that loads is written, and the text written reads back as
// an equal set and writes the same text again; the same document in Qt's compact form reads as the
// same set. A set that does not load leaves an error naming the file and the problem, and for a
// syntax error the line and column.
#include "fuzz_oracle.h"

#include <brimel_rule_set_json.h>

#include <QJsonDocument>

namespace {

constexpr const char* kTarget = "ruleset_reader";
const QString kSource = QStringLiteral("suppliers/S/classification.json");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    using BrimelGenerics::RuleSetJson;
    const QByteArray data(reinterpret_cast<const char*>(bytes), int(size));
    QString error;
    const auto set = RuleSetJson::fromJson(data, kSource, &error);
    if (!set) {
        FuzzOracle::checkJsonError(kTarget, data, kSource, error);
        return 0;
    }
    FUZZ_CHECK(kTarget, error.isEmpty(), QStringLiteral("a set that loads leaves an error: ") + error);

    QString writeError;
    const QByteArray written = RuleSetJson::toJson(*set, &writeError);
    FUZZ_CHECK(kTarget, !written.isNull(), QStringLiteral("a set that loads cannot be written: ") + writeError);
    const auto again = RuleSetJson::fromJson(written, QStringLiteral("written.json"), &error);
    FUZZ_CHECK(kTarget, again != nullptr, QStringLiteral("what was written does not read back: ") + error);
    QString difference;
    FUZZ_CHECK(kTarget, set->sameContent(*again, &difference),
               QStringLiteral("the set read back differs: ") + difference);
    FUZZ_CHECK(kTarget, RuleSetJson::toJson(*again) == written, QStringLiteral("writing again gives other text"));

    // The other parser's view of the same document: what it takes must read as the same set, except
    // where Qt's JSON classes drop a U+FEFF that opens a text (the stream reader keeps it).
    if (data.contains("\"\xEF\xBB\xBF") || data.toLower().contains("\"\\ufeff"))
        return 0;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    FUZZ_CHECK(kTarget, parseError.error == QJsonParseError::NoError,
               QStringLiteral("a set loads from JSON that Qt refuses: ") + parseError.errorString());
    const auto compact = RuleSetJson::fromJson(document.toJson(QJsonDocument::Compact), kSource, &error);
    FUZZ_CHECK(kTarget, compact != nullptr, QStringLiteral("the compact form does not load: ") + error);
    FUZZ_CHECK(kTarget, set->sameContent(*compact, &difference),
               QStringLiteral("the compact form reads differently: ") + difference);
    return 0;
}
