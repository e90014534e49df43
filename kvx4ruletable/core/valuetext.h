#pragma once
// ValueText: the text rules of value cells that the managers, the delegates and the editor frame share.
#include "kvx4ruletable_global.h"

#include <QModelIndex>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

namespace BrimelGenerics {
class UnitsSensitiveEntity_Interface;
}

namespace KVX4RuleTable {

// One home for what a value cell's text means: the operator words around a typed value, the units values
// are shown and typed in, the source index behind a view's index, the inch conversion of typed lengths,
// and the reading of a typed value text (what a cell takes, what it stores). Stored lengths are inches.
namespace ValueText {

// ---- operator words

// Operator words, brackets and separators around a typed value with the blanks around them:
// " *([A-Za-z_()\[\]<>=;]+) *". Removing its matches from "<= 12 mil" leaves "12".
KVX4RULETABLE_EXPORT QString valueWordsPattern();
// The text without operator words (above), without a '-' that no number follows, and without blanks.
KVX4RULETABLE_EXPORT QString strippedValueText(const QString& text);

// ---- display units

// The display units of an editor from the units a host reports: 0 (imperial) stays 0, anything else is 1
// (metric).
KVX4RULETABLE_EXPORT int providerUnits(int hostUnits);
// The unit values are shown and typed in for a units provider's getUnits(): Units::Mil for 0,
// Units::Millimetre for anything else.
KVX4RULETABLE_EXPORT int displayUnit(int providerUnits);
// The same for a provider; Units::Mil without one.
KVX4RULETABLE_EXPORT int displayUnit(const BrimelGenerics::UnitsSensitiveEntity_Interface* provider);

// ---- indexes

// The index of the model below every proxy of index.model(); the index itself for a source model's index.
KVX4RULETABLE_EXPORT QModelIndex sourceIndex(const QModelIndex& index);

// ---- inch conversion

// A typed length in `unit` (Units::Mil or Units::Millimetre; any other unit: unchanged) in inches, written
// with six decimals and without trailing zeros: (1500, Mil) -> "1.5", (25.4, Millimetre) -> "1".
KVX4RULETABLE_EXPORT QString inchText(double value, int unit);
// The unit a typed unit word names: "mm" Units::Millimetre, "mil" and "ml" Units::Mil; 0 for none.
KVX4RULETABLE_EXPORT int unitOfWord(const QString& word);
// One typed number with an optional unit word after it ("0.5mm", "20 mil", "-3"); false when the text
// is not exactly that. `unit` is 0 when none was written.
KVX4RULETABLE_EXPORT bool readNumber(const QString& text, double& value, int& unit);

// ---- typed values

// What a value cell takes: whole numbers without a unit, lengths (numbers with an optional "mm", "mil"
// or "ml"), percentages (an optional "%"), or a length or a percentage.
enum class Kind { Count, Length, Percent, LengthOrPercent };
// The kind of a numeric value type (BrimelGenerics::TermType); false for the other types.
KVX4RULETABLE_EXPORT bool kindOfTermType(int termType, Kind& kind);

// A typed value text read for storing.
struct KVX4RULETABLE_EXPORT TypedValue
{
    enum State { Invalid, Intermediate, Acceptable };

    // Acceptable: it can be stored. Intermediate: it may still become a value (an unfinished text, or
    // one the user cannot mean: see `problem`). Invalid: nothing typed after it can make it a value.
    State state = Invalid;
    // Why an Intermediate text cannot be stored; empty otherwise.
    QString problem;
    // The operator code (BrimelGenerics::OpCode) and the values to store: inches for lengths, the
    // numbers as typed otherwise. An empty text is VAL without values (the cell is cleared).
    int opCode = 0;
    QStringList values;
    // The text typed was a percentage ("%" written).
    bool percent = false;

    // The value text to store: the values joined with ","; a percentage of a length-or-percentage cell
    // keeps its "%" so the manager can tell it from a length.
    QString storedText(Kind kind) const;
};

// The numbers of `typed` that stand as the cell showed them (`shown`, the cell's text read the same way) take
// their stored values (`stored`, the cell's value text as stored: inches, open bounds as MININT/MAXINT), so a
// length the cell shows rounded and the user left alone keeps its value exactly. Nothing changes when the two
// texts do not hold as many numbers as the stored value, or for a percentage.
KVX4RULETABLE_EXPORT void keepShownNumbers(TypedValue& typed, const TypedValue& shown, const QString& stored);

// Reads `text` typed into a cell of `kind` whose numbers without a unit are in `displayUnit`:
//   ""                        VAL, no values
//   N/A, n/a                  NA
//   5   1; 2   1,2            VAL (a list of values)
//   =5 <5 <=5 >5 >=5          the comparison
//   [1,5] (1,5) [1,5) (1,5]   the interval; the lower bound below the upper one (equal only for [a,a])
//   1:5                       the closed interval [1,5]
// A unit may follow a number or an interval's closing bracket; all units of one text must be the same,
// and a unit stands for every number of the text. Blanks are allowed around every part.
KVX4RULETABLE_EXPORT TypedValue readTypedValue(const QString& text, Kind kind, int displayUnit);
// The whole-text pattern of a kind (partial matches are the unfinished texts); built once.
KVX4RULETABLE_EXPORT const QRegExp& syntax(Kind kind);
// The state of `text` under a whole-text pattern, as a regular-expression validator judges it.
KVX4RULETABLE_EXPORT TypedValue::State syntaxState(const QRegExp& pattern, const QString& text);
// Whether every character of `text` can stand in the text of some value: digits, blanks, letters (units,
// N/A, an exponent), and . , ; : + - < > = [ ] ( ) % /. A value cell keeps such a character as it is
// typed, even where its own kind does not take it, and refuses the text with the reason on commit:
// a dropped character could leave another number ("1.5" as 15, "1;2" as 12, "20%" as 20).
KVX4RULETABLE_EXPORT bool holdsOnlyValueCharacters(const QString& text);

// ---- list values

// A list cell stores its entries joined by "|" and shows them joined by ";" (as a check-box list
// writes them). Both separators are read as one, so a list written either way has the same entries.
KVX4RULETABLE_EXPORT QString listStoredText(const QString& text);
KVX4RULETABLE_EXPORT QString listShownText(const QString& stored);
// The entries of a list text written with either separator, blanks around them removed, empty ones left out.
KVX4RULETABLE_EXPORT QStringList listEntries(const QString& text);

// ---- stored values

// Why the stored numbers of an operator cannot be shown as that operator's cell text (an interval
// needs two bounds, the lower one below the upper one unless a bound is open or both are equal);
// empty when they can.
KVX4RULETABLE_EXPORT QString storedValueProblem(int opCode, const QVector<double>& numbers);

} // namespace ValueText

} // namespace KVX4RuleTable
