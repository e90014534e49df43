// Text typed into a cell through the real delegate and value-entry line edit, in mil and in mm. The
// first byte picks the cell (rule text, lengths of three types, count, percentage, text) and the
// display units; the rest is put into the cell's line edit as pasted text, then Return.
// Oracle: no error box; a refused text (the editor stays open) stores nothing; an accepted one stores
// a value whose cell text, typed into the emptied cell, is taken whole and stores the same value
// again: the same operator and numbers ("= a", [a, a] and a are one value, shown alike), exactly in mil and
// for counts, percentages and texts, within half a shown step of the three decimals in mm. The cell text after typing it back is the same cell
// text, blanks aside. (N/A is shown as an empty value: not typed back.)
#include "fuzz_oracle.h"

#include <capture.h>
#include <cellsfixture.h>
#include <testmanagers.h>

#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

constexpr const char* kTarget = "typed_values";

using namespace TestSupport::Cells;
using namespace KVX4RuleTable;

const int kColumns[] = {AliasCol, PitchCol, BodyCol, HeightCol, LeadsCol, RatioCol, NoteCol};
const int kLengthColumns[] = {PitchCol, BodyCol, HeightCol};

struct Fixture
{
    Root root;
    std::unique_ptr<TestSupport::HarnessEditor> editor;

    RuleTableSortFilterProxyModel* proxy() const { return editor->getProxyTableModel(QString::fromLatin1(kSupplier)); }
    RuleTableManager& manager() const
    {
        return *qobject_cast<RuleTableModel*>(proxy()->sourceModel())->getRuleTableManager();
    }
    QModelIndex index(int column) const { return proxy()->mapFromSource(proxy()->sourceModel()->index(C3, column)); }
    BrimelGenerics::Term* term(int column) const
    {
        return manager().getConditions().at(C3)->getTerm(kTerms.at(column - 1));
    }
    // "OP value" of the cell's term, the rule texts for the rule column; "-" for no term.
    QString stored(int column) const
    {
        if (column == AliasCol)
            return TestSupport::ruleTexts(manager().getLeadRuleConditions(QString::fromLatin1(kTable)).at(C3).get())
                .join(QLatin1Char('|'));
        const BrimelGenerics::Term* t = term(column);
        return t ? t->getOpCodeAsString() + QLatin1Char(' ') + t->getStrValue() : QStringLiteral("-");
    }
    // Puts `text` into the cell's line edit (the value-entry LineEdit of numeric cells) and presses Return; the text the line edit took, and
    // whether the editor closed (the value was taken).
    bool enter(int column, const QString& text, QString* taken)
    {
        RuleTableView* view = editor->view();
        const QModelIndex cell = index(column);
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* lineEdit = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        FUZZ_CHECK(kTarget, lineEdit != nullptr, QStringLiteral("no line edit in column %1").arg(column));
        lineEdit->setFocus();
        lineEdit->selectAll();
        lineEdit->insert(text);
        *taken = lineEdit->text();
        QTest::keyClick(lineEdit, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (!view->indexWidget(cell))
            return true;
        QTest::keyClick(view->indexWidget(cell), Qt::Key_Escape);
        QCoreApplication::processEvents();
        FUZZ_CHECK(kTarget, !view->indexWidget(cell), QStringLiteral("the editor stays open after Escape"));
        return false;
    }
};

Fixture* fixture = nullptr;

bool isLength(int column)
{
    return std::find(std::begin(kLengthColumns), std::end(kLengthColumns), column) != std::end(kLengthColumns);
}

// A numeric term's operator and numbers, as the cell shows them: "=" values are the values alone, and
// [a, a] is the value a.
struct NumericValue
{
    int opCode = BrimelGenerics::OpNone;
    QVector<double> numbers;

    explicit NumericValue(const BrimelGenerics::Term& term) : opCode(term.getOpCode()), numbers(term.getNumericValues())
    {
        if (opCode == BrimelGenerics::EQ)
            opCode = BrimelGenerics::VAL;
        if (opCode == BrimelGenerics::CC && numbers.size() == 2 && numbers.at(0) == numbers.at(1)) {
            opCode = BrimelGenerics::VAL;
            numbers.removeLast();
        }
    }
};

void compareValues(const Fixture& f, int column, int units, const QString& first,
                   const std::unique_ptr<NumericValue>& firstValue, const QString& again)
{
    const BrimelGenerics::Term* t = column == AliasCol ? nullptr : f.term(column);
    const QString what = QStringLiteral("typed back in %1, \"%2\" became \"%3\"")
                             .arg(units == 0 ? QStringLiteral("mil") : QStringLiteral("mm"), first, again);
    if (!firstValue || !t || !BrimelGenerics::isNumericTermType(t->getTermType())) {
        FUZZ_CHECK(kTarget, again == first, what);
        return;
    }
    const NumericValue value(*t);
    FUZZ_CHECK(kTarget, value.opCode == firstValue->opCode && value.numbers.size() == firstValue->numbers.size(), what);
    // Lengths in mm: three decimals of a millimetre, and the six decimals of an inch they are stored with.
    const double step = isLength(column) && units != 0 ? 0.0005 / 25.4 + 1e-6 : 0.0;
    for (int i = 0; i < value.numbers.size(); ++i) {
        const double shown = value.numbers.at(i);
        FUZZ_CHECK(kTarget, std::fabs(shown - firstValue->numbers.at(i)) <= step * std::max(1.0, std::fabs(shown)), what);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_typed_values";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    gui__x_windows_set_off(true);
    fixture = new Fixture;
    if (!fixture->root.isValid())
        FuzzOracle::fail(kTarget, QStringLiteral("the fixture data root cannot be made"));
    fixture->editor = makeEditor(nullptr);
    if (!fixture->editor)
        FuzzOracle::fail(kTarget, QStringLiteral("the fixture supplier cannot be shown"));
    fixture->editor->resize(900, 400);
    fixture->editor->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Fixture& f = *fixture;
    const int column = kColumns[(data[0] & 0x0F) % (sizeof(kColumns) / sizeof(kColumns[0]))];
    const int units = (data[0] >> 4) & 1;
    const QString text = FuzzOracle::utf8Text(data + 1, size - 1);
    f.editor->setUnits(static_cast<BrimelGenerics::Units::UnitsEnum>(units));
    if (column != AliasCol)
        f.manager().getConditions().at(C3)->removeTerm(kTerms.at(column - 1));

    TestSupport::Capture capture;
    const QString before = f.stored(column);
    QString taken;
    const bool accepted = f.enter(column, text, &taken);
    const QString first = f.stored(column);
    if (!accepted) {
        FUZZ_CHECK(kTarget, first == before,
                   QStringLiteral("a refused \"%1\" stored \"%2\"").arg(taken, first));
    } else {
        const BrimelGenerics::Term* t = column == AliasCol ? nullptr : f.term(column);
        // N/A is shown as an empty value (with the unit): nothing to type back.
        if (t && t->getOpCode() == BrimelGenerics::NA)
            return 0;
        const auto firstValue = t && BrimelGenerics::isNumericTermType(t->getTermType())
            ? std::make_unique<NumericValue>(*t)
            : nullptr;
        const QString shown = f.index(column).data().toString();
        // Typed back into an empty cell: an editor opened on the value would take its own text as no change.
        if (column != AliasCol)
            f.manager().getConditions().at(C3)->removeTerm(kTerms.at(column - 1));
        QString takenBack;
        const bool acceptedBack = f.enter(column, shown, &takenBack);
        FUZZ_CHECK(kTarget, acceptedBack && takenBack == shown,
                   QStringLiteral("\"%1\" stored \"%2\", shown \"%3\", which typed back is %4 \"%5\"")
                       .arg(taken, first, shown, acceptedBack ? QStringLiteral("taken as") : QStringLiteral("refused as"),
                            takenBack));
        compareValues(f, column, units, first, firstValue, f.stored(column));
        // Blanks aside: an interval's text ends in one more ("[1, 5]  mil", and "4  " for [4, 4]).
        FUZZ_CHECK(kTarget, f.index(column).data().toString().simplified() == shown.simplified(),
                   QStringLiteral("typed back, the cell \"%1\" shows \"%2\"").arg(shown, f.index(column).data().toString()));
    }
    FUZZ_CHECK(kTarget, capture.boxes().isEmpty(), QStringLiteral("error box: ") + capture.boxes().join(QLatin1Char('|')));
    return 0;
}
