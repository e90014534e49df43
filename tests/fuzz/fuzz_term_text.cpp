// Stored term values through the cell-text path of the rule table manager. The input is a value type
// (first byte), an operator (second byte) and the stored value text (the rest, UTF-8); the term sits in
// a column of its type (third byte odd: a column of another type), shown in mil and in mm.
// Oracle: no exception leaves the manager, no internal check fails (no error box, no error sound); a
// value the cell text cannot show (a text that is no list of numbers, a reversed interval, an interval
// with one bound) is logged exactly once however often it is shown, any other value not at all.
#include "fuzz_oracle.h"

#include <capture.h>
#include <testmanagers.h>

#include <gen_services.h>
#include <valuetext.h>

#include <QStandardItemModel>

namespace {

constexpr const char* kTarget = "term_text";
const QString kTable = QStringLiteral("STANDARD");
const int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1};
const char* const kOperators[] = {"EQ", "LT", "GT", "GE", "LE", "NE", "NA", "VAL", "OO", "CO",
                                  "OC", "CC", "RANGE", "=", "[]", "()", "[)", "(]", ":", "", "XX"};

using BrimelGenerics::LeadRulesSet;
using BrimelGenerics::Term;

// One rule column and one term column of the given name and type.
class OneTermManager : public TestSupport::TermCellManager
{
public:
    using RuleTableManager::rowValuePairs;
    OneTermManager(const LeadRulesSet& ruleSet, const QString& column, int columnType)
        : TermCellManager(ruleSet), mColumn(column), mColumnType(columnType)
    {
        loadRuleSet();
    }
    void initColumns() override
    {
        mTermData.clear();
        mTermData << std::make_shared<KVX4RuleTable::TermData>(QStringLiteral("Alias"), 5,
                                                               KVX4RuleTable::TermData::RuleColumn)
                  << std::make_shared<KVX4RuleTable::TermData>(mColumn, mColumnType,
                                                               KVX4RuleTable::TermData::TermColumn);
        mRuleColumnCount = 1;
    }

private:
    QString mColumn;
    int mColumnType;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gui__x_windows_set_off(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int type = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    const QString op = QLatin1String(kOperators[data[1] % (sizeof(kOperators) / sizeof(kOperators[0]))]);
    const int columnType = (data[2] & 1) ? kTypes[(data[2] >> 1) % (sizeof(kTypes) / sizeof(kTypes[0]))] : type;
    const QString value = FuzzOracle::utf8Text(data + 3, size - 3);
    // Each input's own column name, so that its log line is its own.
    static int inputs = 0;
    const QString name = QStringLiteral("V%1").arg(++inputs);

    LeadRulesSet set;
    BrimelGenerics::TermDefinition definition;
    definition.type = columnType;
    set.addTerm(name, definition);
    BrimelGenerics::Condition condition(QStringLiteral("c"), 1);
    condition.addTerm(Term(name, value, op, QString(), type));
    set.addCondition(condition);
    set.updateRules(kTable, QList<BrimelGenerics::LeadRule>{BrimelGenerics::LeadRule(
                                QStringLiteral("Alias"), QStringLiteral("A"), QStringLiteral("c"), 5)});
    const Term& term = *set.getConditionByName(QStringLiteral("c"))->getTerm(name);
    const bool numeric = BrimelGenerics::isNumericTermType(type);
    const bool unshowable = numeric
        && (!term.isValueValid()
            || !KVX4RuleTable::ValueText::storedValueProblem(term.getOpCode(), term.getNumericValues()).isEmpty());

    TestSupport::Capture capture;
    QStandardItemModel cells(1, 2);
    try {
        OneTermManager manager(set, name, columnType);
        TestSupport::UnitsProvider units;
        manager.setUnitsProvider(&units);
        for (int unit : {0, 1, 0}) {
            units.setUnits(static_cast<BrimelGenerics::Units::UnitsEnum>(unit));
            manager.getCellText(cells.index(0, 1), kTable, manager.getConditions());
            manager.getTermValueText(cells.index(0, 1));
            manager.rowValuePairs(0);
        }
    } catch (const std::exception& e) {
        FuzzOracle::fail(kTarget, QStringLiteral("an exception left the manager: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        FuzzOracle::fail(kTarget, QStringLiteral("an exception left the manager"));
    }
    FUZZ_CHECK(kTarget, capture.boxes().isEmpty(), QStringLiteral("error box: ") + capture.boxes().join(QLatin1Char('|')));
    FUZZ_CHECK(kTarget, capture.sounds() == 0, QStringLiteral("an internal check failed: ") + capture.lines().join(QString()));
    int mentions = 0;
    for (const QString& line : capture.lines())
        mentions += line.contains(QStringLiteral("Term %1:").arg(name)) ? 1 : 0;
    FUZZ_CHECK(kTarget, mentions == (unshowable ? 1 : 0),
               QStringLiteral("%1 log lines for a value %2shown as it is: %3")
                   .arg(mentions)
                   .arg(unshowable ? QStringLiteral("not ") : QString())
                   .arg(capture.lines().join(QString())));
    return 0;
}
